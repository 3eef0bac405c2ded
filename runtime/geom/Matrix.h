#pragma once

#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

namespace runtime::geom {

// A 2D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
// concat(m) appends m: the result first applies this matrix, then m.
struct Matrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  void identity() { *this = {}; }
  void concat(const Matrix& m);
  // Inverts in place and returns true; a singular matrix becomes all zero and
  // the call returns false.
  bool invert();
  Matrix inverted() const;
  // False for a transform that flattens everything onto a line or a point (a zero scale).
  bool invertible() const;
  Point transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // The axis-aligned bounds of the transformed rectangle.
  Rectangle transformRect(const Rectangle& r) const;
  // Scale, then rotate (radians), then translate.
  void createBox(double scaleX, double scaleY, double rotation = 0, double x = 0, double y = 0);
  void scale(double sx, double sy);
  void rotate(double radians);
  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }

  // a * b applies a first, then b (the same as a.concat(b)).
  friend Matrix operator*(Matrix lhs, const Matrix& rhs) {
    lhs.concat(rhs);
    return lhs;
  }
  bool operator==(const Matrix&) const = default;
};

}  // namespace runtime::geom

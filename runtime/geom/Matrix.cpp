/*
 * Composes, inverts and applies 2D affine transforms held as six doubles; scale() and rotate() go
 * through concat(), and inverted() through invert() on a copy.
 */
#include "runtime/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace runtime::geom {

// The braces build a complete temporary from the old fields before the assignment, so m may be
// this same matrix.
void Matrix::concat(const Matrix& m) {
  *this = {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
           c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

bool Matrix::invertible() const {
  const double det = a * d - b * c;
  // NaN compares unequal to zero, so the finite test is what rejects it.
  return det != 0 && std::isfinite(det);
}

bool Matrix::invert() {
  if (!invertible()) {
    *this = {0, 0, 0, 0, 0, 0};
    return false;
  }
  const double det = a * d - b * c;
  *this = {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  return true;
}

Matrix Matrix::inverted() const {
  Matrix m = *this;
  m.invert();
  return m;
}

// Rotation can make any corner the extreme one, so all four are mapped: a quarter turn takes {0,
// 0, 2, 1} to {-1, 0, 1, 2}.
Rectangle Matrix::transformRect(const Rectangle& r) const {
  Point corners[] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                     transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
  double l = corners[0].x, t = corners[0].y, rr = l, bb = t;
  for (const auto& p : corners) {
    l = std::min(l, p.x);
    t = std::min(t, p.y);
    rr = std::max(rr, p.x);
    bb = std::max(bb, p.y);
  }
  return {l, t, rr - l, bb - t};
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double x, double y) {
  double cs = std::cos(rotation), sn = std::sin(rotation);
  *this = {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

// Appended, so the translation scales too: tx 10 under sx 2 becomes 20.
void Matrix::scale(double sx, double sy) { concat({sx, 0, 0, sy, 0, 0}); }

void Matrix::rotate(double radians) {
  double cs = std::cos(radians), sn = std::sin(radians);
  concat({cs, sn, -sn, cs, 0, 0});
}

}  // namespace runtime::geom

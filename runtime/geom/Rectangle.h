#pragma once

#include "runtime/geom/Point.h"

namespace runtime::geom {

// An axis-aligned rectangle by its top-left corner and size. A rectangle with
// a width or height of zero or less is empty.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  Point size() const { return {width, height}; }

  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Half-open: the left and top edges are inside, the right and bottom edges are not.
  bool contains(double px, double py) const;
  bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
  bool containsRect(const Rectangle& r) const;
  bool intersects(const Rectangle& r) const;
  // The overlap, or an empty rectangle when there is none.
  Rectangle intersection(const Rectangle& r) const;
  // The smallest rectangle holding both; an empty operand is ignored.
  Rectangle unionWith(const Rectangle& r) const;
  void inflate(double dx, double dy);
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }

  bool operator==(const Rectangle&) const = default;
};

}  // namespace runtime::geom

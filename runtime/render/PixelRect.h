/*
 * Integer rectangle arithmetic in which right and bottom are exclusive, so rectangles that merely
 * touch do not intersect.
 */
#pragma once

#include <algorithm>

#include "runtime/geom/Rectangle.h"

namespace runtime::render {

// A rectangle of whole device pixels; empty when its width or height is zero or less.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Widened before multiplying: covering() can yield sides of 2^29, whose product overflows int.
  long long area() const { return isEmpty() ? 0 : static_cast<long long>(width) * height; }

  bool intersects(const PixelRect& r) const {
    return !isEmpty() && !r.isEmpty() && x < r.right() && r.x < right() && y < r.bottom() &&
           r.y < bottom();
  }
  PixelRect intersection(const PixelRect& r) const {
    const int left = std::max(x, r.x), top = std::max(y, r.y);
    const int w = std::min(right(), r.right()) - left, h = std::min(bottom(), r.bottom()) - top;
    // No overlap gives the default rectangle, never one with negative sides.
    return w > 0 && h > 0 ? PixelRect{left, top, w, h} : PixelRect{};
  }
  PixelRect unionWith(const PixelRect& r) const {
    // Empty rectangles add nothing, so a union can be accumulated from a default one, as
    // DirtyRegion::bounds() does.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    const int left = std::min(x, r.x), top = std::min(y, r.y);
    return {left, top, std::max(right(), r.right()) - left, std::max(bottom(), r.bottom()) - top};
  }
  bool contains(const PixelRect& r) const {
    // An empty rectangle is contained everywhere, whatever its position.
    return r.isEmpty() || (r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom());
  }

  // The smallest pixel rectangle covering r.
  static PixelRect covering(const geom::Rectangle& r);

  // Compares fields, so empty rectangles at different positions are unequal.
  bool operator==(const PixelRect&) const = default;
};

}  // namespace runtime::render

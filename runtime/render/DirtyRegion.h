#pragma once

#include <cairo.h>

#include <vector>

#include "runtime/render/PixelRect.h"

namespace runtime::render {

// The parts of a frame that must be redrawn: a few disjoint-ish rectangles. Nearby rectangles
// are merged while that wastes little area, and past MAX_RECTS the region becomes one box, so
// redrawing stays cheap to plan however many objects changed.
class DirtyRegion {
 public:
  static constexpr std::size_t MAX_RECTS = 16;

  void add(const PixelRect& rect);
  void clear() { rects_.clear(); }
  bool isEmpty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }
  PixelRect bounds() const;
  bool intersects(const PixelRect& rect) const;
  // Keeps only what lies inside `limit`.
  void clipTo(const PixelRect& limit);
  // Adds the region to the clip of `cr` (in device space); sets the winding fill rule.
  void clip(cairo_t* cr) const;

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace runtime::render

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/Image.h"

namespace tests::game {

// Whether a pixel differs clearly (by more than antialiasing) between two pictures.
inline bool differs(const runtime::render::Image& before, const runtime::render::Image& after,
                    int x, int y) {
  const std::uint32_t a = before.pixel32(x, y), b = after.pixel32(x, y);
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(d) > 40) return true;
  }
  return false;
}

// Pixels inside the region that differ clearly between two pictures of the same size.
inline int changedPixels(const runtime::render::Image& before, const runtime::render::Image& after,
                         const runtime::geom::Rectangle& region) {
  int count = 0;
  const int top = std::max(0, static_cast<int>(region.y));
  const int left = std::max(0, static_cast<int>(region.x));
  const int bottom = std::min(before.height(), static_cast<int>(std::ceil(region.bottom())));
  const int right = std::min(before.width(), static_cast<int>(std::ceil(region.right())));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += differs(before, after, x, y);
  }
  return count;
}

// The smallest rectangle holding every pixel that differs clearly between two pictures of the
// same size; empty when none does.
inline runtime::geom::Rectangle changedArea(const runtime::render::Image& before,
                                            const runtime::render::Image& after) {
  int left = before.width(), top = before.height(), right = -1, bottom = -1;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (!differs(before, after, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {static_cast<double>(left), static_cast<double>(top),
          static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1)};
}

// What an object draws on the screen as the player sees it (under what covers it): the area
// that changes when it is hidden.
template <class Host>
runtime::geom::Rectangle drawnArea(Host& host, runtime::display::DisplayObject& object) {
  const runtime::render::Image shown = host.player().picture();
  const bool visible = object.visible();
  object.setVisible(false);
  const runtime::render::Image hidden = host.player().picture();
  object.setVisible(visible);
  return changedArea(hidden, shown);
}

}  // namespace tests::game

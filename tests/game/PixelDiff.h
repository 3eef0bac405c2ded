#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "runtime/geom/Rectangle.h"
#include "runtime/render/Image.h"

namespace tests::game {

// Pixels inside the region that differ clearly (by more than antialiasing) between two pictures
// of the same size.
inline int changedPixels(const runtime::render::Image& before, const runtime::render::Image& after,
                         const runtime::geom::Rectangle& region) {
  int count = 0;
  const int top = std::max(0, static_cast<int>(region.y));
  const int left = std::max(0, static_cast<int>(region.x));
  const int bottom = std::min(before.height(), static_cast<int>(std::ceil(region.bottom())));
  const int right = std::min(before.width(), static_cast<int>(std::ceil(region.right())));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t a = before.pixel32(x, y), b = after.pixel32(x, y);
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > 40) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

}  // namespace tests::game

#include "runtime/render/PixelRect.h"

#include <cmath>
#include <limits>

namespace runtime::render {

namespace {

// Keeps far-off or infinite bounds inside int; nothing that large is ever on screen.
constexpr double LIMIT = 1 << 28;

int clamped(double value) { return static_cast<int>(std::clamp(value, -LIMIT, LIMIT)); }

}  // namespace

PixelRect PixelRect::covering(const geom::Rectangle& r) {
  if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.width) || std::isnan(r.height) ||
      r.isEmpty()) {
    return {};
  }
  const int left = clamped(std::floor(r.x)), top = clamped(std::floor(r.y));
  const int right = clamped(std::ceil(r.right())), bottom = clamped(std::ceil(r.bottom()));
  return {left, top, right - left, bottom - top};
}

}  // namespace runtime::render

/*
 * Fits one size into another with a single scale, the smaller of the width and height ratios, and
 * maps window pixels back through the resulting area. Sizes are raised to at least 1 first, so a
 * zero or negative size never becomes a divisor.
 */
#include "runtime/system/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace runtime::system {

namespace {

double fitScale(ScreenSize size, ScreenSize into) {
  return std::min(static_cast<double>(into.width) / size.width,
                  static_cast<double>(into.height) / size.height);
}

ScreenSize scaled(ScreenSize size, double scale) {
  return {std::max(1, static_cast<int>(std::lround(size.width * scale))),
          std::max(1, static_cast<int>(std::lround(size.height * scale)))};
}

ScreenSize positive(ScreenSize size) { return {std::max(1, size.width), std::max(1, size.height)}; }

}  // namespace

Letterbox::Letterbox(ScreenSize screen, ScreenSize window) : screen_(positive(screen)) {
  window = positive(window);
  ScreenSize shown = scaled(screen_, fitScale(screen_, window));
  // Rounding must not push a side past the window. A 100x200 screen in a 300x200 window has scale
  // min(3, 1) = 1, so it is shown at x 100, y 0.
  shown = {std::min(shown.width, window.width), std::min(shown.height, window.height)};
  area_ = {(window.width - shown.width) / 2, (window.height - shown.height) / 2, shown.width,
           shown.height};
}

// Continuing that case, window x 150 becomes (150 - 100) * 100 / 100 = 50.
geom::Point Letterbox::toScreen(const geom::Point& windowPixel) const {
  return {(windowPixel.x - area_.x) * screen_.width / area_.width,
          (windowPixel.y - area_.y) * screen_.height / area_.height};
}

ScreenSize Letterbox::fitted(ScreenSize size, ScreenSize limit) {
  size = positive(size);
  const double scale = fitScale(size, positive(limit));
  return scale >= 1 ? size : scaled(size, scale);
}

}  // namespace runtime::system

#pragma once

#include "runtime/geom/Point.h"
#include "runtime/render/PixelRect.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {

// The device's screen shown in a desktop window of any shape: the largest area of the
// screen's shape inside the window, centred, with bars on the sides left over. Nothing is
// stretched one way more than the other.
class Letterbox {
 public:
  Letterbox() = default;
  Letterbox(ScreenSize screen, ScreenSize window);

  // Where the screen is shown, in window pixels; never larger than the window.
  const render::PixelRect& area() const { return area_; }
  // A window pixel as a point of the device's screen (outside the area for points on a bar).
  geom::Point toScreen(const geom::Point& windowPixel) const;

  // `size` scaled down, keeping its shape, until it fits into `limit`; unchanged when it fits.
  static ScreenSize fitted(ScreenSize size, ScreenSize limit);

 private:
  ScreenSize screen_{1, 1};
  render::PixelRect area_{0, 0, 1, 1};
};

}  // namespace runtime::system

#pragma once

#include <cstdint>

#include "runtime/render/Image.h"

namespace runtime::render {

// A glow around (or inside) the opaque parts of a picture: the alpha is box-blurred `quality`
// times, scaled by `strength` and tinted with `color`.
class GlowEffect {
 public:
  struct Params {
    std::uint32_t color = 0xFF0000;  // 0xRRGGBB
    double alpha = 1;
    double blurX = 6;  // box width in pixels
    double blurY = 6;
    double strength = 2;
    int quality = 1;  // blur passes
    bool inner = false;
    bool knockout = false;
  };

  explicit GlowEffect(const Params& params);

  // How far an outer glow reaches past the source's pixels; the picture handed to apply()
  // needs this much transparent margin for the glow not to be cut.
  int reachX() const;
  int reachY() const;

  // Replaces the picture with the source and its glow.
  void apply(Image& image) const;

 private:
  Params params_;
};

}  // namespace runtime::render

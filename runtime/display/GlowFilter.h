#pragma once

#include <cstdint>

namespace runtime::display {

// A glow around (or, inner, inside) an object's shape: colour 0xRRGGBB with its
// alpha, blur sizes in pixels, strength multiplying the glow's alpha, quality as
// the number of blur passes; knockout shows the glow without the object.
struct GlowFilter {
  std::uint32_t color = 0xFF0000;
  double alpha = 1;
  double blurX = 6;
  double blurY = 6;
  double strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;

  bool operator==(const GlowFilter&) const = default;
};

}  // namespace runtime::display

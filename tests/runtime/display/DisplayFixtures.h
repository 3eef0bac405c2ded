/*
 * Gives display tests small ready-made objects and a way to compare colours. Shapes come back as
 * shared pointers, ready to go into a tree, and the colour helpers work on packed 0xAARRGGBB
 * values.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Shape.h"
#include "runtime/render/Image.h"
#include "runtime/render/SvgDocument.h"

namespace runtime::display::testing {

// A shape with one filled rectangle.
inline std::shared_ptr<Shape> box(double x, double y, double width, double height,
                                  std::uint32_t color) {
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(color);
  // Drawn from the local origin, with the position set on the object, so scale and rotation pivot
  // on the box's own corner.
  shape->graphics().drawRect(0, 0, width, height);
  shape->graphics().endFill();
  shape->setX(x);
  shape->setY(y);
  return shape;
}

inline std::shared_ptr<const render::SvgDocument> svg(const std::string& text) {
  return std::make_shared<render::SvgDocument>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

// The largest difference of any channel between two colours.
inline int distance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Both channels become int before subtracting, since an unsigned difference would wrap below
    // zero.
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

}  // namespace runtime::display::testing

#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace runtime::display {

// A leaf of vector art drawn through its Graphics; takes no input itself.
class Shape : public DisplayObject {
 public:
  Shape() : graphics_(*this) {}

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  void paintContent(cairo_t* cr) const override { graphics_.paint(cr); }
  // A fill is hit by its geometry whatever its alpha: an invisible fill is a hit area.
  void paintHitArea(cairo_t* cr) const override { graphics_.paintGeometry(cr); }
  std::optional<geom::Rectangle> contentBounds() const override { return graphics_.bounds(); }

 private:
  Graphics graphics_;
};

}  // namespace runtime::display

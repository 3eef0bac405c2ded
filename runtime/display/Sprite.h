#pragma once

#include <optional>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace runtime::display {

// A container with its own vector drawing (under its children), a hand cursor
// in button mode, and dragging with the pointer.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite() : graphics_(*this) {}

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool on) { buttonMode_ = on; }
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool on) { useHandCursor_ = on; }
  // Whether the pointer over `object` shows the hand: the nearest sprite at or above it in
  // button mode decides, by its useHandCursor.
  static bool handCursorOver(const DisplayObject* object);

  // Makes the sprite follow the pointer until stopDrag(): keeping its offset to
  // the pointer, or with lockCenter its registration point on it, and kept
  // within bounds (in the parent's coordinates). One sprite drags at a time;
  // nothing happens off the stage.
  void startDrag(bool lockCenter = false, std::optional<geom::Rectangle> bounds = std::nullopt);
  void stopDrag();

  void paintContent(cairo_t* cr) const override { graphics_.paint(cr); }
  // A fill is hit by its geometry whatever its alpha: an invisible fill is a hit area.
  void paintHitArea(cairo_t* cr) const override { graphics_.paintGeometry(cr); }
  std::optional<geom::Rectangle> contentBounds() const override { return graphics_.bounds(); }

 private:
  Graphics graphics_;
  bool buttonMode_ = false;
  bool useHandCursor_ = true;
};

}  // namespace runtime::display

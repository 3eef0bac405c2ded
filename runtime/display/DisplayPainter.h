#pragma once

#include <cairo.h>

#include <optional>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/GlowEffect.h"
#include "runtime/render/Image.h"

namespace runtime::display {

// Paints display subtrees straight into a cairo context, the way the stage shows them: each
// object under its transform, hidden objects and masks left out, alpha multiplied down to the
// leaves, masked objects through groups and glowing ones through a blurred picture in device
// pixels. Drawing into pictures and the compositor's cached groups both go through here, so a
// picture of an object matches the screen.
class DisplayPainter {
 public:
  struct Options {
    // Pictures (Bitmap) that are scaled or rotated are filtered, not sampled.
    bool smoothing = false;
    // Device pixels per stage unit, which glow sizes (given in stage pixels) scale by.
    double filterScale = 1;
  };

  DisplayPainter() = default;
  explicit DisplayPainter(const Options& options) : options_(options) {}

  // The object's own content and its children under the current transform of `cr`. The object's
  // own transform, alpha, visibility, mask and filters are left out.
  void paintContents(cairo_t* cr, const DisplayObject& object, double alpha = 1) const;
  // The same with the object's own mask and filters applied.
  void paintWithEffects(cairo_t* cr, const DisplayObject& object, double alpha = 1) const;

  // Where paintWithEffects puts pixels, under `matrix` from the object's local space to device
  // space; nothing when it paints nothing.
  std::optional<geom::Rectangle> effectsBounds(const DisplayObject& object,
                                               const geom::Matrix& matrix) const;

  // Whether a mask or a filter makes the object paint through a picture of its own.
  static bool hasEffects(const DisplayObject& object);
  // The transform from the mask's local space to the masked object's.
  static geom::Matrix maskToObject(const DisplayObject& object);

  // Whether the painting into `cr` asked for smoothing; leaves that draw pictures consult it.
  static bool smoothing(cairo_t* cr);

  // The object as it stands on the stage (its full transform and effects, its alpha left out),
  // cut to the pixels it covers at stage scale; an empty picture when it shows nothing.
  static render::Image picture(const DisplayObject& object, const Options& options);
  static render::Image picture(const DisplayObject& object);

 private:
  // The glow of a filter at this painter's scale.
  render::GlowEffect glowOf(const GlowFilter& filter) const;
  // Where paintContents / paintWithEffects put pixels, under `matrix` from the object's local
  // space to device space; nothing when they paint nothing.
  std::optional<geom::Rectangle> contentsBounds(const DisplayObject& object,
                                                const geom::Matrix& matrix) const;
  void paintChild(cairo_t* cr, const DisplayObject& child, double alpha) const;
  void paintMasked(cairo_t* cr, const DisplayObject& object, double alpha) const;
  void paintFiltered(cairo_t* cr, const DisplayObject& object, double alpha) const;

  Options options_;
};

}  // namespace runtime::display

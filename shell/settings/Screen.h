#pragma once

#include <limits>
#include <optional>

#include "runtime/geom/Rectangle.h"

namespace runtime::display {
class DisplayObject;
class Stage;
}  // namespace runtime::display

namespace shell::settings {

// The screen's size, measured once at start-up under each scale mode, and the design area
// stretched to the screen's shape.
class Screen {
 public:
  Screen() = delete;

  static inline int designW = 480;
  static inline int designH = 800;
  // The screen in pixels, used everywhere else.
  static inline int STAGE_WIDTH = 1;
  static inline int STAGE_HEIGHT = 1;
  // The stage's size as each scale mode reports it.
  static inline int exactWidth = 1;
  static inline int exactHeight = 1;
  static inline int nbWidth = 1;
  static inline int nbHeight = 1;
  static inline int saWidth = 1;
  static inline int saHeight = 1;
  static inline int H_QUOTA = 0;
  // The design area fitted into the screen: wholly visible, and covering the screen.
  static inline std::optional<runtime::geom::Rectangle> showAllPort;
  static inline std::optional<runtime::geom::Rectangle> noBorderPort;
  static inline double n2aScaleFactor = std::numeric_limits<double>::quiet_NaN();
  static inline double a2nScaleFactor = std::numeric_limits<double>::quiet_NaN();
  static inline bool fitLarge = true;
  static inline double aspectRatio = 0.5625;

  // Runs once; later calls change nothing. Leaves the stage unscaled and aligned top left.
  static void initialize(runtime::display::Stage& stage, bool fullscreen = true,
                         bool fitLarge = false);

  // Covers the screen with the background (no-border fit of its own bounds, scaled down by
  // scaleFactor) and places it at the root's offset.
  static void fitBackground(runtime::display::DisplayObject& bg, double scaleFactor, double rootX,
                            double rootY, bool isScroll = false);

  // The rectangle scaled to fit into the box, keeping its shape, centred: wholly inside it
  // (showAll) or wholly covering it (noBorder).
  static runtime::geom::Rectangle fit(const runtime::geom::Rectangle& rectangle,
                                      const runtime::geom::Rectangle& into, bool noBorder);

  // Forgets the measurement, as at launch.
  static void reset();

 private:
  static inline bool initialised = false;
};

}  // namespace shell::settings

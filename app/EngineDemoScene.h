#pragma once

#include <memory>

#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"

namespace app {

// The engine's demo game (content/engine_demo): Bella the bunny's three screens, made of the
// engine's units, buttons, items and sounds.
class EngineDemoScene {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;
  static constexpr double FRAME_RATE = 60;
  static constexpr const char* PACKAGE = "engine_demo.pkg";
  // Carries the joypad's art.
  static constexpr const char* HOST_MODULE = "frame02.swf";

  // Starts loading the package from the install directory; the game appears on a later frame.
  static std::shared_ptr<runtime::module::ModuleLoader> load(runtime::display::Stage& stage);
  // The headless autoplay: every screen forward, back once, the last one played again.
  static const char* autoplayScript();
};

}  // namespace app

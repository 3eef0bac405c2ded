#pragma once

#include <memory>

#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"

namespace app {

// The runtime's demo, shown until the game is there: the demo package (content/demo) with its
// title that slides in with the tweening facility, the photo revealed piece by piece through a
// mask, the dancer's timeline and a glowing heart button that follows the pointer by its shape
// and rings a chime when clicked.
class DemoScene {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;
  static constexpr double FRAME_RATE = 60;
  static constexpr const char* PACKAGE = "demo.pkg";

  // Starts loading the package from the install directory; the scene appears on a later frame.
  // A package that does not load ends the program with exit code 1 and the loader's reason.
  static std::shared_ptr<runtime::module::ModuleLoader> load(runtime::display::Stage& stage);
  // The headless autoplay: screenshots of each state of the scene.
  static const char* autoplayScript();
};

}  // namespace app

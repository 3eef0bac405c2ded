#pragma once

#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace app {

// The runtime's demo, shown until the game is there: a curtain that rises with the tweening
// facility, a dancer clip whose timeline tweens her across the stage, and a button that lights
// up under the pointer and shows a star when clicked.
class DemoScene {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;
  static constexpr double FRAME_RATE = 60;

  // Colours the end-to-end test reads back from the screenshots.
  static constexpr std::uint32_t BACKGROUND = 0xFCE4EC;
  static constexpr std::uint32_t CURTAIN = 0x880E4F;
  static constexpr std::uint32_t BUTTON = 0xFFFFFF;
  static constexpr std::uint32_t BUTTON_LIT = 0xFFD54F;
  static constexpr std::uint32_t STAR = 0xFFEB3B;

  // Builds the scene on the stage and starts it.
  static std::shared_ptr<runtime::display::Sprite> build(runtime::display::Stage& stage);
  // The headless autoplay: screenshots of each state of the scene.
  static const char* autoplayScript();
};

}  // namespace app

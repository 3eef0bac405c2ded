#pragma once

#include <vector>

#include "game/MakeupRecord.h"
#include "runtime/display/GlowFilter.h"

namespace game {

// What one play carries from screen to screen; the root holds it, the screens read and change it.
// The content's original names of the parts stand beside them.
struct GameState {
  // The level the level select opens next: 1 makeup, 2 dress-up.
  int level = 1;
  // The mute button has silenced the game.
  bool soundPaused = false;  // pauseSound
  // The number in the instance name of the item pressed last.
  int pressedNumber = 0;  // sno
  // The highlight glow, as the screen shown set it up.
  runtime::display::GlowFilter highlight;  // glw
  MakeupRecord makeup;
  // The frame each dress-up slot shows, for the finale.
  std::vector<int> wardrobe;  // dreArr
};

}  // namespace game

#pragma once

#include "runtime/display/MovieClip.h"

namespace game {

// The lock of a level button: frame 1 closed, frames 2 to 30 its opening; at frame 30 it stops
// and tells the root (levelUnlocked) that the level is open.
class LevelLock : public runtime::display::MovieClip {
 public:
  static constexpr int OPEN_FRAME = 30;

  LevelLock();
};

}  // namespace game

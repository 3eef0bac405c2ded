/*
 * Holds the lock closed until something plays it past frame 1, then stops and reports to the root.
 */
#include "game/LevelLock.h"

#include "game/GameRoot.h"

namespace game {

LevelLock::LevelLock() {
  addFrameScript(1, [this] { stop(); });
  if (totalFrames() >= OPEN_FRAME) {
    addFrameScript(OPEN_FRAME, [this] {
      stop();
      if (GameRoot* root = GameRoot::of(*this)) root->levelUnlocked();
    });
  }
  stop();
}

}  // namespace game

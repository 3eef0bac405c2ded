/*
 * Stops at construction and again whenever the script of frame 1 runs.
 */
#include "game/StillClip.h"

namespace game {

StillClip::StillClip() {
  addFrameScript(1, [this] { stop(); });
  stop();
}

}  // namespace game

#include "game/Look.h"

namespace game {

Look::Look() {
  addFrameScript(1, [this] {
    stop();
    hideGuides();
  });
  for (int frame = 2; frame <= totalFrames(); ++frame) {
    addFrameScript(frame, [this] {
      stop();
      startLook();
    });
  }
  stop();
}

}  // namespace game

#include "engine_demo/Dancer.h"

#include <algorithm>

namespace engine_demo {

namespace {

// The last frame of each move, where she stands again.
constexpr int MOVE_ENDS[] = {39, 59, 80};

}  // namespace

void Dancer::construct() {
  Entity::construct();
  stop();
  for (int end : MOVE_ENDS) {
    if (end <= totalFrames()) addFrameScript(end, [this] { gotoAndStop(1); });
  }
}

void Dancer::perform(const char* move) {
  // A move already under way finishes first.
  if (isPlaying()) return;
  gotoAndPlay(move);
}

void Dancer::step(int direction) {
  if (direction == 0) return;
  setX(std::clamp(x() + STEP * direction, LEFT_EDGE, RIGHT_EDGE));
  // She turns as a whole: her timeline's keys keep moving the body inside.
  setScaleX(direction < 0 ? -1 : 1);
}

}  // namespace engine_demo

#pragma once

#include <memory>

#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Image.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/InputRouter.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {

// The stage with its frame loop, input router and pictures, wired the same way for every host:
// the stage's frame rate drives the loop, timelines advance on the loop's timeline phase, the
// router hit-tests the stage and sends keys to its focus and to the application object, and
// errors caught anywhere reach the application's uncaught-error notifications. The loop is
// made current, so timers, tweens and services of the program's code run on it. The stage's
// window is the device's screen (RuntimeFacts::screenSize()), full screen, for the whole run.
class Player {
 public:
  Player(Clock& clock, int stageWidth, int stageHeight);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  FrameLoop& loop() { return loop_; }
  display::Stage& stage() { return *stage_; }
  InputRouter& input() { return input_; }

  // A new picture of the device's screen, at its size.
  render::Image picture() const;
  // The size of the frame renderFrame() draws the screen into: the screen's own size unless a
  // desktop window shows it larger or smaller.
  void setFrameSize(ScreenSize size);
  // Brings the frame up to date, redrawing only what changed: the region returned, in the
  // frame's pixels (empty when nothing changed; all of it after a new frame size).
  const render::DirtyRegion& renderFrame();
  const render::Image& frame() const { return frame_; }

 private:
  InputRouter::Scene scene();

  std::shared_ptr<display::Stage> stage_;
  FrameLoop loop_;
  InputRouter input_;
  display::Renderer renderer_;
  ScreenSize frameSize_;
  render::Image frame_;
};

}  // namespace runtime::system

#pragma once

#include <memory>

#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Image.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/InputRouter.h"

namespace runtime::system {

// The stage with its frame loop, input router and pictures, wired the same way for every host:
// the stage's frame rate drives the loop, timelines advance on the loop's timeline phase, the
// router hit-tests the stage and sends keys to its focus and to the application object, and
// errors caught anywhere reach the application's uncaught-error notifications. The loop is
// made current, so timers, tweens and services of the program's code run on it.
class Player {
 public:
  Player(Clock& clock, int stageWidth, int stageHeight);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  FrameLoop& loop() { return loop_; }
  display::Stage& stage() { return *stage_; }
  InputRouter& input() { return input_; }

  // The window's size in pixels; the stage maps itself into it by its scale mode.
  void setWindowSize(int width, int height);
  // A new picture of the screen as the window shows it, at the window's size.
  render::Image picture() const;
  // Brings the window's frame up to date, redrawing only what changed; `changed` tells whether
  // any pixel did.
  const render::Image& renderFrame(bool& changed);

 private:
  InputRouter::Scene scene();

  std::shared_ptr<display::Stage> stage_;
  FrameLoop loop_;
  InputRouter input_;
  display::Renderer renderer_;
  render::Image frame_;
};

}  // namespace runtime::system

/*
 * Wires a stage, a frame loop and an input router together and draws the stage into a frame that
 * is kept between calls. The constructor makes the loop current and connects the stage's frame
 * rate and timelines to it; the router reaches the stage, the loop and the application object
 * through the callbacks built in scene(). Those callbacks hold a bare pointer to the player, which
 * is why it cannot be copied.
 */
#include "runtime/system/Player.h"

#include <algorithm>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/SvgDocument.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SaveFile.h"

namespace runtime::system {

Player::Player(Clock& clock, int stageWidth, int stageHeight)
    : stage_(std::make_shared<display::Stage>(stageWidth, stageHeight)),
      loop_(clock),
      input_(scene()) {
  const ScreenSize screen = RuntimeFacts::screenSize({stageWidth, stageHeight});
  stage_->setWindowSize(screen.width, screen.height);
  stage_->setFullScreenSize(screen.width, screen.height);
  // Read back from the stage, so the frame starts at the size the stage reports for its window.
  frameSize_ = {stage_->windowWidth(), stage_->windowHeight()};
  loop_.makeCurrent();
  loop_.setFrameRate(stage_->frameRate());
  stage_->setFrameRateHandler([this](double rate) { loop_.setFrameRate(rate); });
  loop_.setTimelines([this] { stage_->advanceTimelines(); });
  loop_.addService([](double) { render::SvgDocument::unloadIdle(); });
  NativeApplication::instance()->installUncaughtErrorSink();
  SaveFile::setStage(stage_);
}

// The stage is shared and may outlive the player; its handler would then call into a destroyed
// loop.
Player::~Player() { stage_->setFrameRateHandler({}); }

InputRouter::Scene Player::scene() {
  return {
      .hitTest = [this](const geom::Point& p) -> InputRouter::Target {
        if (auto target = stage_->inputTargetAt(p)) return target;
        return stage_;
      },
      .toLocal =
          [](events::EventDispatcher& target, const geom::Point& p) {
            // A target that is no display object has no coordinates of its own, so the point stays
            // in stage coordinates.
            const auto* object = dynamic_cast<display::DisplayObject*>(&target);
            return object ? object->globalToLocal(p) : p;
          },
      .keyTarget = [this]() -> InputRouter::Target {
        if (auto focus = stage_->focus()) return focus;
        return stage_;
      },
      .application = [] { return NativeApplication::instance(); },
      .backDefault = [] { NativeApplication::instance()->exit(0); },
      .pointerMoved = [this](const geom::Point& p) { stage_->setPointer(p); },
      .closed = [this] { return loop_.halted(); },
  };
}

render::Image Player::picture() const { return renderer_.picture(*stage_); }

void Player::setFrameSize(ScreenSize size) {
  frameSize_ = {std::max(1, size.width), std::max(1, size.height)};
}

const render::DirtyRegion& Player::renderFrame() {
  // The old pixels are needed because the renderer repaints only what changed; a new image is made
  // just for the first frame or a new size.
  if (frame_.empty() || frame_.width() != frameSize_.width ||
      frame_.height() != frameSize_.height) {
    frame_ = render::Image(frameSize_.width, frameSize_.height);
  }
  return renderer_.render(*stage_, frame_);
}

}  // namespace runtime::system

#include "runtime/system/Player.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SaveFile.h"

namespace runtime::system {

Player::Player(Clock& clock, int stageWidth, int stageHeight)
    : stage_(std::make_shared<display::Stage>(stageWidth, stageHeight)),
      loop_(clock),
      input_(scene()) {
  loop_.makeCurrent();
  loop_.setFrameRate(stage_->frameRate());
  stage_->setFrameRateHandler([this](double rate) { loop_.setFrameRate(rate); });
  loop_.setTimelines([this] { stage_->advanceTimelines(); });
  NativeApplication::instance()->installUncaughtErrorSink();
  SaveFile::setStage(stage_);
}

Player::~Player() { stage_->setFrameRateHandler({}); }

InputRouter::Scene Player::scene() {
  return {
      .hitTest = [this](const geom::Point& p) -> InputRouter::Target {
        if (auto target = stage_->inputTargetAt(p)) return target;
        return stage_;
      },
      .toLocal =
          [](events::EventDispatcher& target, const geom::Point& p) {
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
  };
}

void Player::setWindowSize(int width, int height) { stage_->setWindowSize(width, height); }

render::Image Player::picture() const { return renderer_.picture(*stage_); }

const render::Image& Player::renderFrame(bool& changed) {
  if (frame_.empty() || frame_.width() != stage_->windowWidth() ||
      frame_.height() != stage_->windowHeight()) {
    frame_ = render::Image(stage_->windowWidth(), stage_->windowHeight());
  }
  changed = !renderer_.render(*stage_, frame_).isEmpty();
  return frame_;
}

}  // namespace runtime::system

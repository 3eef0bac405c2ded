#include "runtime/display/ResizeFollower.h"

#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace runtime::display {

ResizeFollower::~ResizeFollower() { stop(); }

void ResizeFollower::follow(const DisplayObject& overlay, std::function<void(Stage&)> layOut) {
  stop();
  Stage* stage = overlay.stage();
  if (!stage) return;
  std::weak_ptr<const events::EventDispatcher> alive = overlay.weak_from_this();
  listener_ = events::Listener::create(
      [alive, shown = &overlay, stage, layOut = std::move(layOut)](events::Event&) {
        // Off the stage it is not shown, and it is laid out afresh when it comes back.
        if (alive.lock() && shown->stage() == stage) layOut(*stage);
      });
  stage->addEventListener(events::Event::RESIZE, listener_);
  stage_ = stage->weak_from_this();
}

void ResizeFollower::stop() {
  if (const auto stage = stage_.lock())
    stage->removeEventListener(events::Event::RESIZE, listener_);
  stage_.reset();
  listener_.reset();
}

}  // namespace runtime::display

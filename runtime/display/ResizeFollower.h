#pragma once

#include <functional>
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Listener.h"

namespace runtime::display {

class DisplayObject;
class Stage;

// Lays an overlay out again whenever the stage's window changes size while the overlay is on
// that stage: the kit's overlays sit on the device's screen, which a turned phone or a resized
// window changes under them. The overlay's owner keeps the follower; it stops following at its
// own end, at stop() or at the next follow().
class ResizeFollower {
 public:
  ResizeFollower() = default;
  ResizeFollower(const ResizeFollower&) = delete;
  ResizeFollower& operator=(const ResizeFollower&) = delete;
  ~ResizeFollower();

  // Follows the stage that `overlay` (shared-owned) is on now, if any; `layOut` gets that stage
  // and runs while the overlay lives and is on it.
  void follow(const DisplayObject& overlay, std::function<void(Stage&)> layOut);
  void stop();

 private:
  std::weak_ptr<events::EventDispatcher> stage_;
  events::ListenerRef listener_;
};

}  // namespace runtime::display

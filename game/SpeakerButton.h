#pragma once

#include "runtime/display/MovieClip.h"
#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"

namespace game {

// The round button on a speech bubble: a press says the bubble's line again. It is not shown
// in a run whose lines are not heard.
class SpeakerButton : public runtime::display::MovieClip {
 public:
  SpeakerButton();

 private:
  void pressed(runtime::events::Event& event);

  runtime::events::Lifetime lifetime_;
  runtime::events::ListenerRef pressListener_;
};

}  // namespace game

#pragma once

#include <memory>

#include "runtime/events/Event.h"

namespace runtime::events {

// A tick of a repeating timer, or the end of its run.
class TimerEvent : public Event {
 public:
  static constexpr const char* TIMER = "timer";
  static constexpr const char* TIMER_COMPLETE = "timerComplete";

  explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false);

  std::shared_ptr<Event> clone() const override;
};

}  // namespace runtime::events

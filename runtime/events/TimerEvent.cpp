/*
 * Builds timer events, which add no data of their own; clone() keeps the derived type.
 */
#include "runtime/events/TimerEvent.h"

namespace runtime::events {

TimerEvent::TimerEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<Event> TimerEvent::clone() const { return std::make_shared<TimerEvent>(*this); }

}  // namespace runtime::events

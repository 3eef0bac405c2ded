/*
 * Builds touch events; the point's id and coordinates start at zero and are filled in afterwards.
 */
#include "runtime/events/TouchEvent.h"

namespace runtime::events {

TouchEvent::TouchEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<Event> TouchEvent::clone() const { return std::make_shared<TouchEvent>(*this); }

}  // namespace runtime::events

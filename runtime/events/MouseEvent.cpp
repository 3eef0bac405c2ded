/*
 * Builds pointer events, choosing the bubbling from the type when the caller gives none.
 */
#include "runtime/events/MouseEvent.h"

namespace runtime::events {

// The type is copied, not moved, since the next argument still reads it: "click" bubbles,
// "rollOver" does not.
MouseEvent::MouseEvent(std::string type)
    : Event(type, type != ROLL_OVER && type != ROLL_OUT, false) {}

MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<Event> MouseEvent::clone() const { return std::make_shared<MouseEvent>(*this); }

}  // namespace runtime::events

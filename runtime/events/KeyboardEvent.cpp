/*
 * Builds key events; clone() copies the complete object, so key codes and modifier flags carry
 * over.
 */
#include "runtime/events/KeyboardEvent.h"

namespace runtime::events {

KeyboardEvent::KeyboardEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<Event> KeyboardEvent::clone() const {
  return std::make_shared<KeyboardEvent>(*this);
}

}  // namespace runtime::events

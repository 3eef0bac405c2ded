/*
 * Passes the refusal's text and number on to ErrorEvent; clone() returns this derived type, so
 * listeners can still cast to it.
 */
#include "runtime/events/SecurityErrorEvent.h"

namespace runtime::events {

SecurityErrorEvent::SecurityErrorEvent(std::string type, bool bubbles, bool cancelable,
                                       std::string text, int errorID)
    : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

std::shared_ptr<Event> SecurityErrorEvent::clone() const {
  return std::make_shared<SecurityErrorEvent>(*this);
}

}  // namespace runtime::events

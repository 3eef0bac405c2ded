/*
 * Passes the failure's text and number to ErrorEvent; clone() copies the whole object, so both
 * survive in the copy.
 */
#include "runtime/events/IOErrorEvent.h"

namespace runtime::events {

IOErrorEvent::IOErrorEvent(std::string type, bool bubbles, bool cancelable, std::string text,
                           int errorID)
    : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

std::shared_ptr<Event> IOErrorEvent::clone() const { return std::make_shared<IOErrorEvent>(*this); }

}  // namespace runtime::events

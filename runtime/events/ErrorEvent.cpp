/*
 * Builds an error event on top of TextEvent; clone copies the whole ErrorEvent, so the error id
 * survives a repeated dispatch.
 */
#include "runtime/events/ErrorEvent.h"

namespace runtime::events {

ErrorEvent::ErrorEvent(std::string type, bool bubbles, bool cancelable, std::string text,
                       int errorID)
    : TextEvent(std::move(type), bubbles, cancelable, std::move(text)), errorID(errorID) {}

std::shared_ptr<Event> ErrorEvent::clone() const { return std::make_shared<ErrorEvent>(*this); }

}  // namespace runtime::events

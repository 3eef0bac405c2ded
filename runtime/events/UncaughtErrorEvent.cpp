/*
 * Builds the event for an unhandled error, holding its text both in the base and in its own field.
 */
#include "runtime/events/UncaughtErrorEvent.h"

namespace runtime::events {

// The text is copied twice: moving it into the base, which is initialised first, would leave the
// field without it.
UncaughtErrorEvent::UncaughtErrorEvent(std::string type, bool bubbles, bool cancelable,
                                       std::string error)
    : ErrorEvent(std::move(type), bubbles, cancelable, error), error(error) {}

std::shared_ptr<Event> UncaughtErrorEvent::clone() const {
  return std::make_shared<UncaughtErrorEvent>(*this);
}

}  // namespace runtime::events

/*
 * Builds progress events with their byte counts set at construction; the counts are stored as
 * given, without checking that loaded stays within total.
 */
#include "runtime/events/ProgressEvent.h"

namespace runtime::events {

ProgressEvent::ProgressEvent(std::string type, bool bubbles, bool cancelable,
                             std::uint64_t bytesLoaded, std::uint64_t bytesTotal)
    : Event(std::move(type), bubbles, cancelable),
      bytesLoaded(bytesLoaded),
      bytesTotal(bytesTotal) {}

std::shared_ptr<Event> ProgressEvent::clone() const {
  return std::make_shared<ProgressEvent>(*this);
}

}  // namespace runtime::events

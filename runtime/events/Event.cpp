/*
 * Separates what an event is, its type and flags, from the state of one dispatch: copies and
 * clones start with fresh dispatch state.
 */
#include "runtime/events/Event.h"

namespace runtime::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::Event(const Event& other)
    : type_(other.type_), bubbles_(other.bubbles_), cancelable_(other.cancelable_) {}

Event& Event::operator=(const Event& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  bubbles_ = other.bubbles_;
  cancelable_ = other.cancelable_;
  phase_ = EventPhase::NONE;
  target_ = currentTarget_ = nullptr;
  targetRef_.reset();
  // With dispatched_ cleared, the next dispatch sends this object itself and not a clone.
  targetShared_ = propagationStopped_ = immediateStopped_ = defaultPrevented_ = dispatched_ = false;
  currentListener_ = nullptr;
  return *this;
}

Event::~Event() = default;

EventDispatcher* Event::target() const {
  // An empty targetRef_ also looks expired, so the flag tells a freed target from one that was
  // never shared-owned.
  if (targetShared_ && targetRef_.expired()) return nullptr;
  return target_;
}

std::shared_ptr<Event> Event::clone() const { return std::make_shared<Event>(*this); }

}  // namespace runtime::events

#include "runtime/events/Event.h"

namespace runtime::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

EventDispatcher* Event::target() const {
  if (targetShared_ && targetRef_.expired()) return nullptr;
  return target_;
}

std::shared_ptr<Event> Event::clone() const { return std::make_shared<Event>(*this); }

}  // namespace runtime::events

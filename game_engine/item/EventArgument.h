#pragma once

#include <memory>

#include "runtime/events/Event.h"
#include "runtime/value/Object.h"

namespace game_engine::item {

// A pointer event handed to callbacks as a value: a copy of the event as it was dispatched,
// with the object it went to.
class EventArgument : public runtime::value::Object {
 public:
  explicit EventArgument(const runtime::events::Event& event)
      : event(event.clone()), target(event.target()) {}

  std::shared_ptr<runtime::events::Event> event;
  // Valid while the callbacks of that dispatch run.
  runtime::events::EventDispatcher* target;
};

}  // namespace game_engine::item

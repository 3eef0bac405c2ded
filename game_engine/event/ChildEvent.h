#pragma once

#include <memory>
#include <string>

#include "game_engine/event/ChildEventParam.h"
#include "runtime/events/Event.h"

namespace game_engine::event {

// What a child asks the entities it stands in, bubbling up through them.
class ChildEvent : public runtime::events::Event {
 public:
  static constexpr const char* CHILD = "EVENT_CHILD";

  explicit ChildEvent(std::string type, std::shared_ptr<const ChildEventParam> params = nullptr,
                      bool bubbles = true, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

  std::shared_ptr<runtime::events::Event> clone() const override {
    return std::make_shared<ChildEvent>(*this);
  }

  std::shared_ptr<const ChildEventParam> params;
};

}  // namespace game_engine::event

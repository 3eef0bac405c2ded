#pragma once

#include <memory>
#include <string>

#include "game_engine/unit/GameEventParameter.h"
#include "runtime/events/Event.h"

namespace game_engine::unit {

// What a unit tells its game's controller (done, output) and what the controller tells the
// units (the transition is over), with a parameter saying more.
class GameEvent : public runtime::events::Event {
 public:
  static constexpr const char* UNIT_DONE = "EVENT_GAME_UNIT_DONE";
  static constexpr const char* UNIT_OUTPUT = "UNIT_OUTPUT";
  static constexpr const char* UNIT_ERROR = "UNIT_ERROR";
  static constexpr const char* TRANSITION = "TRANSITION";

  explicit GameEvent(std::string type, std::shared_ptr<const GameEventParameter> params = nullptr,
                     bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

  std::shared_ptr<runtime::events::Event> clone() const override {
    return std::make_shared<GameEvent>(*this);
  }

  std::shared_ptr<const GameEventParameter> params;
};

}  // namespace game_engine::unit

#pragma once

#include <functional>
#include <string>

#include "game_engine/event/EventParam.h"

namespace game_engine::event {

// A child's question to the entities around it, or one of their answers: the game zone.
class ChildEventParam : public EventParam {
 public:
  static constexpr const char* TYPE_QUERY = "TYPE_QUERY";
  static constexpr const char* TYPE_ANSWER = "TYPE_ANSWER";

  using EventParam::EventParam;

  std::string zone;
  // Given each answer to a query.
  std::function<void(const ChildEventParam& answer)> call_back;
};

}  // namespace game_engine::event

#pragma once

#include <string>

#include "game_engine/unit/GameEventParameter.h"

namespace game_engine::unit {

// A unit is done: on to a named screen, or back some screens, with a named transition.
class GameEventUnitDoneParameter : public GameEventParameter {
 public:
  static constexpr const char* TYPE_NEXT = "TYPE_NEXT";
  static constexpr const char* TYPE_BACK = "TYPE_BACK";

  using GameEventParameter::GameEventParameter;

  std::string next_frame;
  std::string transition;
  unsigned count = 0;
};

}  // namespace game_engine::unit

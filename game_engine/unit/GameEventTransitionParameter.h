#pragma once

#include "game_engine/unit/GameEventParameter.h"

namespace game_engine::unit {

// The controller's word that the transition to a screen is over.
class GameEventTransitionParameter : public GameEventParameter {
 public:
  static constexpr const char* TYPE_DONE = "TYPE_DONE";

  using GameEventParameter::GameEventParameter;
};

}  // namespace game_engine::unit

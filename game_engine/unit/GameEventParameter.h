#pragma once

#include <optional>
#include <string>

#include "game_engine/event/EventParam.h"

namespace game_engine::unit {

// The parameter of a game event; its type says which kind it is.
class GameEventParameter : public event::EventParam {
 public:
  using EventParam::EventParam;
};

}  // namespace game_engine::unit

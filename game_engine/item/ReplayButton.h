#pragma once

#include "game_engine/item/SmartButton.h"

namespace game_engine::item {

// The unit's replay button: one click, then disabled.
class ReplayButton : public SmartButton {
 protected:
  void construct() override;
};

}  // namespace game_engine::item

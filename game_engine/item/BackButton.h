#pragma once

#include "game_engine/item/SmartButton.h"

namespace game_engine::item {

// The unit's back button: one click, then disabled.
class BackButton : public SmartButton {
 protected:
  void construct() override;
};

}  // namespace game_engine::item

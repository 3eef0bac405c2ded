/*
 * Sets the one-time flag once SmartButton's construction is done.
 */
#include "game_engine/item/ReplayButton.h"

namespace game_engine::item {

void ReplayButton::construct() {
  SmartButton::construct();
  set_one_time(true);
}

}  // namespace game_engine::item

/*
 * Makes the button one-time, after SmartButton has set up its click handling.
 */
#include "game_engine/item/NextButton.h"

namespace game_engine::item {

void NextButton::construct() {
  SmartButton::construct();
  set_one_time(true);
}

}  // namespace game_engine::item

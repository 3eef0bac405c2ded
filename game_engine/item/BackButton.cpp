#include "game_engine/item/BackButton.h"

namespace game_engine::item {

// The base goes first, because set_one_time uses the functionality made during construction.
void BackButton::construct() {
  SmartButton::construct();
  set_one_time(true);
}

}  // namespace game_engine::item

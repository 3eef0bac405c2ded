/*
 * Switches both visual states on after the base construction, and hands roll-over and roll-out
 * functions to the button's functionality, which keeps and calls them.
 */
#include "game_engine/item/MovieButton.h"

namespace game_engine::item {

void MovieButton::construct() {
  BaseButton::construct();
  button()->set_roll_over_state_active(true);
  button()->set_click_state_active(true);
}

void MovieButton::set_roll_over_function(const Value& function) {
  button()->addCB(IFButton::CB_TYPE_ROLL_OVER, function);
}

void MovieButton::set_roll_out_function(const Value& function) {
  button()->addCB(IFButton::CB_TYPE_ROLL_OUT, function);
}

}  // namespace game_engine::item

/*
 * Raises the curtain on entry, and once enabled lets a press of the next button lower it again.
 */
#include "game/TransitionScreen.h"

#include "game/GameRoot.h"

namespace game {

TransitionScreen::TransitionScreen(GameRoot& root)
    : Screen(root), leaveListener_(listener(&TransitionScreen::nextPressed)) {}

void TransitionScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
}

void TransitionScreen::enable() { listen({"nexttbtn"}, leaveListener_); }

void TransitionScreen::nextPressed(runtime::events::Event&) {
  root_.clpSound("clk");
  // Removed before the curtain moves, so a second press does nothing.
  unlisten({"nexttbtn"}, leaveListener_);
  root_.lowerCurtain();
}

}  // namespace game

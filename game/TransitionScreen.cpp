#include "game/TransitionScreen.h"

#include "game/GameRoot.h"

namespace game {

TransitionScreen::TransitionScreen(GameRoot& root)
    : Screen(root), leaveListener_(listener(&TransitionScreen::nexttbtndfun)) {}

void TransitionScreen::enter() {
  root_.stop();
  root_.tweedsfun();
}

void TransitionScreen::enable() { listen({"nexttbtn"}, leaveListener_); }

void TransitionScreen::nexttbtndfun(runtime::events::Event&) {
  root_.clpSound("clk");
  unlisten({"nexttbtn"}, leaveListener_);
  root_.Levelupfun();
}

}  // namespace game

#include "game/DressupScreen.h"

#include "game/GameRoot.h"

namespace game {

DressupScreen::DressupScreen(GameRoot& root)
    : Screen(root), leaveListener_(listener(&DressupScreen::dnbtnsdfuny)) {}

void DressupScreen::enter() {
  root_.stop();
  root_.tweedsfun();
  root_.dreArr = {1, 1, 1, 10, 10, 1};
}

void DressupScreen::enable() { listen({"dnbtn"}, leaveListener_); }

void DressupScreen::dnbtnsdfuny(runtime::events::Event&) {
  root_.clpSound("clk");
  unlisten({"dnbtn"}, leaveListener_);
  root_.Levelupfun();
}

}  // namespace game

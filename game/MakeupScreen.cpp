#include "game/MakeupScreen.h"

#include "game/GameRoot.h"

namespace game {

MakeupScreen::MakeupScreen(GameRoot& root)
    : Screen(root), leaveListener_(listener(&MakeupScreen::nxtfbtnsdfunyt)) {}

void MakeupScreen::enter() {
  root_.stop();
  root_.tweedsfun();
}

void MakeupScreen::enable() { listen({"nxtfbtn"}, leaveListener_); }

void MakeupScreen::nxtfbtnsdfunyt(runtime::events::Event&) {
  root_.level = 2;
  root_.clpSound("clk");
  unlisten({"nxtfbtn"}, leaveListener_);
  root_.Levelupfun();
}

}  // namespace game

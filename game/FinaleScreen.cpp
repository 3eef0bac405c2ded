#include "game/FinaleScreen.h"

#include "game/GameRoot.h"

namespace game {

FinaleScreen::FinaleScreen(GameRoot& root)
    : Screen(root), leaveListener_(listener(&FinaleScreen::addContrlsasdf)) {}

void FinaleScreen::enter() {
  root_.stop();
  root_.tweedsfun();
}

void FinaleScreen::enable() { listen({"replay"}, leaveListener_); }

void FinaleScreen::addContrlsasdf(runtime::events::Event&) {
  root_.clpSound("clk");
  unlisten({"replay"}, leaveListener_);
  root_.Levelupfun();
}

}  // namespace game

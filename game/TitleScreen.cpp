#include "game/TitleScreen.h"

#include "game/GameRoot.h"

namespace game {

TitleScreen::TitleScreen(GameRoot& root)
    : Screen(root), startListener_(listener(&TitleScreen::stnbtnfun1)) {}

void TitleScreen::enter() {
  root_.stop();
  root_.level = 1;
  root_.pauseSound = false;
  root_.sno = 0;
  root_.bunacedsarr = GameRoot::CHOICE_DEFAULTS;
  root_.dummc.reset();
  root_.dummcId = 0;
  const auto curtain = root_.curtain();
  if (curtain && curtain->y() > 0) {
    root_.tweedsfun();
  } else {
    root_.later(1, [this] { ddfun1(); });
  }
  root_.glw = {};
  root_.dreArr.clear();
  if (const auto look = root_.named({"doll", "doll", "eshade"})) look->gotoAndStop(DOLL_LOOK);
  root_.bgTransform = {GameRoot::MUSIC_VOLUME};
  root_.bgSndObj = root_.librarySound("bgSnd");
  root_.later(1, [this] { root_.hgihjkgh(); });
  root_.later(10, [this] { root_.stnfun(); });
}

void TitleScreen::enable() {
  root_.later(1, [this] { ddfun1(); });
}

void TitleScreen::ddfun1() {
  if (root_.currentFrame() != GameRoot::TITLE) return;
  if (const auto mute = root_.muteButton()) mute->gotoAndStop(1);
  listen({"start_btn"}, startListener_);
}

void TitleScreen::stnbtnfun1(runtime::events::Event&) {
  root_.clpSound("clk");
  unlisten({"start_btn"}, startListener_);
  root_.Levelupfun();
}

}  // namespace game

/*
 * Resets the play and arms the title's buttons. enter() clears the state before the music starts,
 * and readyToStart() is reached by one of two ways, depending on the curtain. A press on start
 * takes both listeners off and lowers the curtain.
 */
#include "game/TitleScreen.h"

#include "game/Gallery.h"
#include "game/GameRoot.h"

namespace game {

TitleScreen::TitleScreen(GameRoot& root)
    : Screen(root), startListener_(listener(&TitleScreen::startPressed)) {}

void TitleScreen::enter() {
  root_.stop();
  root_.state().level = 1;
  root_.state().soundPaused = false;
  root_.state().pressedNumber = 0;
  root_.state().makeup.choices = MakeupRecord::CHOICE_DEFAULTS;
  root_.state().makeup.brush.reset();
  root_.state().makeup.brushHeld = false;
  const auto curtain = root_.curtain();
  // With the curtain down, enable() leads to readyToStart() once it is up. Otherwise no curtain
  // movement would call enable(), so the buttons are armed from here.
  if (curtain && curtain->y() > 0) {
    root_.raiseCurtain();
  } else {
    root_.later(1, [this] { readyToStart(); });
  }
  root_.state().highlight = {};
  root_.state().wardrobe.clear();
  if (const auto look = root_.named({"doll", "doll", "eshade"})) look->gotoAndStop(DOLL_LOOK);
  root_.loadMusic();
  root_.later(1, [this] { root_.startMusic(); });
  root_.later(10, [this] { root_.listenToMuteButton(); });
}

void TitleScreen::enable() {
  root_.later(1, [this] { readyToStart(); });
}

void TitleScreen::readyToStart() {
  // The root may have left the title before the timer fired.
  if (root_.currentFrame() != GameRoot::TITLE) return;
  if (const auto mute = root_.muteButton()) mute->gotoAndStop(1);
  listen({"start_btn"}, startListener_);
  listen({Gallery::BUTTON}, root_.gallery().opener());
}

void TitleScreen::startPressed(runtime::events::Event&) {
  root_.clpSound("clk");
  unlisten({"start_btn"}, startListener_);
  unlisten({Gallery::BUTTON}, root_.gallery().opener());
  root_.lowerCurtain();
}

}  // namespace game

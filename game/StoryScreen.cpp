/*
 * Runs the story as a chain of timers and presses. enter() hides the controls and raises the
 * curtain; enable() then shows page 1, and revealNextControl() brings in the bubble's button after
 * the delay. pagePressed() turns to page 2 and starts the same delay again, this time for the
 * screen's own button, whose press lowers the curtain.
 */
#include "game/StoryScreen.h"

#include "game/GameRoot.h"
#include "game/TitleScreen.h"

namespace game {

StoryScreen::StoryScreen(GameRoot& root)
    : Screen(root),
      pageListener_(listener(&StoryScreen::pagePressed)),
      nextListener_(listener(&StoryScreen::nextPressed)) {}

void StoryScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
  root_.later(1, [this] { hideControls(); });
  listen({"nxtbtn"}, nextListener_);
  if (const auto look = root_.named({"doll", "doll", "eshade"})) {
    look->gotoAndStop(TitleScreen::DOLL_LOOK);
  }
}

void StoryScreen::hideControls() {
  // The timer may fire after the root has moved to another frame, whose clips must be left alone.
  if (root_.currentFrame() != GameRoot::STORY) return;
  for (const auto& control :
       {root_.named({"sbubble"}), root_.named({"sbubble", "nxtbtn"}), root_.named({"nxtbtn"})}) {
    if (control) control->setVisible(false);
  }
}

void StoryScreen::enable() {
  if (const auto bubble = root_.named({"sbubble"})) {
    bubble->gotoAndStop(1);
    bubble->setVisible(true);
    root_.voice().say(PAGE_LINES[0]);
  }
  root_.later(PAGE_DELAY_MS, [this] { revealNextControl(); });
}

void StoryScreen::revealNextControl() {
  if (root_.currentFrame() != GameRoot::STORY) return;
  const auto bubble = root_.named({"sbubble"});
  if (!bubble) return;
  // The bubble's frame is the only record of the page reached, so both timers can share this
  // method.
  if (bubble->currentFrame() == 1) {
    if (const auto next = root_.named({"sbubble", "nxtbtn"})) next->setVisible(true);
    listen({"sbubble", "nxtbtn"}, pageListener_);
  } else if (bubble->currentFrame() == 2) {
    // No listener is added here: enter() already put one on this button, which stays hidden until
    // now.
    if (const auto next = root_.named({"nxtbtn"})) next->setVisible(true);
  }
}

void StoryScreen::pagePressed(runtime::events::Event&) {
  root_.clpSound(PAGE_TURN);
  if (const auto bubble = root_.named({"sbubble"})) bubble->gotoAndStop(2);
  root_.voice().say(PAGE_LINES[1]);
  if (const auto next = root_.named({"sbubble", "nxtbtn"})) next->setVisible(false);
  unlisten({"sbubble", "nxtbtn"}, pageListener_);
  root_.later(PAGE_DELAY_MS, [this] { revealNextControl(); });
}

void StoryScreen::nextPressed(runtime::events::Event&) {
  root_.clpSound(PAGE_TURN);
  // Taken off at once, so a second press cannot lower the curtain again.
  unlisten({"nxtbtn"}, nextListener_);
  root_.lowerCurtain();
}

}  // namespace game

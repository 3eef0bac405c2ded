/*
 * Opens the current level in steps spread over callbacks: enable plays the lock, the lock's last
 * frame makes the root call levelUnlocked, and only then does the button listen. A press then
 * lowers the curtain after a short wait. The level number in the root's state picks the button
 * throughout.
 */
#include "game/LevelSelectScreen.h"

#include <string_view>

#include "game/GameRoot.h"
#include "game/LevelButton.h"
#include "game/LevelLock.h"
#include "game/instanceNumber.h"
#include "runtime/events/MouseEvent.h"

namespace game {

using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::events::MouseEvent;

LevelSelectScreen::LevelSelectScreen(GameRoot& root)
    : Screen(root),
      pressListener_(listener(&LevelSelectScreen::levelPressed)),
      overListener_(listener(&LevelSelectScreen::levelOver)),
      outListener_(listener(&LevelSelectScreen::levelOut)) {}

void LevelSelectScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
}

void LevelSelectScreen::enable() { openLock(); }

std::shared_ptr<LevelButton> LevelSelectScreen::currentButton() const {
  // Level 2 gives `lbtn2`.
  const std::string name = BUTTON_PREFIX + std::to_string(root_.state().level);
  return root_.named<LevelButton>({name});
}

void LevelSelectScreen::openLock() {
  const auto button = currentButton();
  if (!button) return;
  // Starts at 2 because frame 1's script would stop the lock again.
  if (const auto lock = button->lock()) lock->gotoAndPlay(2);
  root_.clpSound("unlck");
}

void LevelSelectScreen::levelUnlocked() {
  const auto button = currentButton();
  if (!button) return;
  button->gotoAndStop(2);
  button->setButtonMode(true);
  button->addEventListener(MouseEvent::MOUSE_DOWN, pressListener_);
  button->addEventListener(MouseEvent::MOUSE_OVER, overListener_);
  button->addEventListener(MouseEvent::MOUSE_OUT, outListener_);
}

void LevelSelectScreen::levelPressed(Event& event) {
  auto* button = dynamic_cast<MovieClip*>(event.currentTarget());
  if (!button) return;
  // A button whose number is not the current level does nothing: with level 2, a press on `lbtn1`
  // is ignored.
  if (instanceNumber(button->name(), BUTTON_PREFIX) != root_.state().level) return;
  root_.clpSound("clk");
  // Taken off before the wait, so a second press within the 250 ms cannot lower the curtain twice.
  button->removeEventListener(MouseEvent::MOUSE_DOWN, pressListener_);
  root_.later(START_DELAY_MS, [this] { root_.lowerCurtain(); });
}

void LevelSelectScreen::levelOver(Event& event) {
  if (auto* button = dynamic_cast<LevelButton*>(event.currentTarget())) button->highlight(true);
}

void LevelSelectScreen::levelOut(Event& event) {
  if (auto* button = dynamic_cast<LevelButton*>(event.currentTarget())) button->highlight(false);
}

}  // namespace game

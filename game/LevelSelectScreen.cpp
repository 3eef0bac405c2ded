/*
 * Shows the level cards and leads the current one from locked to started. enter sets the finished
 * looks, and enable then either opens the lock, whose end brings levelUnlocked, or calls
 * levelUnlocked directly. Only then does the current card listen for presses, and a press lowers
 * the curtain after a short delay. The other card answers with a bubble, a spoken line and perhaps
 * a shake.
 */
#include "game/LevelSelectScreen.h"

#include <string_view>

#include "game/GameRoot.h"
#include "game/LevelButton.h"
#include "game/LevelLock.h"
#include "game/instanceNumber.h"
#include "runtime/animation/Tween.h"
#include "runtime/events/MouseEvent.h"

namespace game {

using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::events::MouseEvent;

LevelSelectScreen::LevelSelectScreen(GameRoot& root)
    : Screen(root),
      pressListener_(listener(&LevelSelectScreen::levelPressed)),
      overListener_(listener(&LevelSelectScreen::levelOver)),
      outListener_(listener(&LevelSelectScreen::levelOut)),
      otherListener_(listener(&LevelSelectScreen::otherPressed)) {}

void LevelSelectScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
  // A shake cut off by leaving the screen would otherwise keep the flag set and block later
  // shakes.
  shaking_ = false;
  for (int level = 1; level <= LEVELS; ++level) {
    if (const auto card = button(level)) card->showFinished(root_.progress().finished(level));
  }
}

void LevelSelectScreen::enable() {
  root_.voice().say(PROMPT_LINE);
  for (int level = 1; level <= LEVELS; ++level) {
    const auto card = button(level);
    // The current level's card is left out because levelUnlocked gives it its own listeners.
    if (!card || level == root_.state().level) continue;
    card->setButtonMode(true);
    card->addEventListener(MouseEvent::MOUSE_DOWN, otherListener_);
  }
  if (root_.progress().finished(root_.state().level)) {
    levelUnlocked();
  } else {
    openLock();
  }
}

std::shared_ptr<LevelButton> LevelSelectScreen::button(int level) const {
  return root_.named<LevelButton>({BUTTON_PREFIX + std::to_string(level)});
}

std::shared_ptr<LevelButton> LevelSelectScreen::currentButton() const {
  return button(root_.state().level);
}

void LevelSelectScreen::openLock() {
  const auto button = currentButton();
  if (!button) return;
  if (const auto lock = button->lock()) lock->gotoAndPlay(2);
  root_.clpSound("unlck");
}

void LevelSelectScreen::otherPressed(Event& event) {
  auto* pressed = dynamic_cast<LevelButton*>(event.currentTarget());
  if (!pressed) return;
  if (const auto bubble = root_.named({"lockbubble"})) bubble->setVisible(true);
  root_.voice().say(LOCKED_LINE);
  // The line is spoken for an open card too, but only a closed one shakes. During a shake x is
  // displaced, so reading restX_ again would make the card drift.
  if (pressed->currentFrame() != 1 || shaking_) return;
  root_.clpSound(LOCKED_SOUND);
  shaking_ = true;
  restX_ = pressed->x();
  shake(std::static_pointer_cast<LevelButton>(pressed->sharedFromThis()), 0);
}

// Runs one step and chains the next on completion. With restX_ 100 the card goes to 108, 92, 106,
// 96 and back to 100, since the last offset is 0; the step after that clears the flag.
void LevelSelectScreen::shake(const std::shared_ptr<LevelButton>& card, std::size_t step) {
  if (step == SHAKE.size()) {
    shaking_ = false;
    return;
  }
  if (const auto lock = card->lock()) {
    runtime::animation::Tween::to(lock, SHAKE_STEP_SECONDS, {{"rotation", SHAKE[step]}});
  }
  std::weak_ptr<LevelButton> weak = card;
  std::weak_ptr<GameRoot> root = root_.self();
  runtime::animation::Tween::to(card, SHAKE_STEP_SECONDS, {{"x", restX_ + SHAKE[step]}})
      ->onComplete([this, weak, root, step] {
        // The tween may outlive the card or the root, which owns this screen, so both are checked
        // before a member is touched.
        const auto shaken = weak.lock();
        if (shaken && root.lock()) shake(shaken, step + 1);
      });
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
  if (instanceNumber(button->name(), BUTTON_PREFIX) != root_.state().level) return;
  root_.clpSound("clk");
  // Without this a second press within the delay would lower the curtain again.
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

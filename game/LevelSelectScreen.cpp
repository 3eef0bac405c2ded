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
      pressListener_(listener(&LevelSelectScreen::lbtnfgiun)),
      overListener_(listener(&LevelSelectScreen::lbtnoviun)),
      outListener_(listener(&LevelSelectScreen::lbtnouiun)) {}

void LevelSelectScreen::enter() {
  root_.stop();
  root_.tweedsfun();
}

void LevelSelectScreen::enable() { addsgjdkdkdk(); }

std::shared_ptr<LevelButton> LevelSelectScreen::currentButton() const {
  const std::string name = BUTTON_PREFIX + std::to_string(root_.level);
  return root_.named<LevelButton>({name});
}

void LevelSelectScreen::addsgjdkdkdk() {
  const auto button = currentButton();
  if (!button) return;
  if (const auto lock = button->lock()) lock->gotoAndPlay(2);
  root_.clpSound("unlck");
}

void LevelSelectScreen::lsdfghun() {
  const auto button = currentButton();
  if (!button) return;
  button->gotoAndStop(2);
  button->setButtonMode(true);
  button->addEventListener(MouseEvent::MOUSE_DOWN, pressListener_);
  button->addEventListener(MouseEvent::MOUSE_OVER, overListener_);
  button->addEventListener(MouseEvent::MOUSE_OUT, outListener_);
}

void LevelSelectScreen::lbtnfgiun(Event& event) {
  auto* button = dynamic_cast<MovieClip*>(event.currentTarget());
  if (!button) return;
  if (instanceNumber(button->name(), BUTTON_PREFIX) != root_.level) return;
  root_.clpSound("clk");
  button->removeEventListener(MouseEvent::MOUSE_DOWN, pressListener_);
  root_.later(START_DELAY_MS, [this] { root_.Levelupfun(); });
}

void LevelSelectScreen::lbtnoviun(Event& event) {
  if (auto* button = dynamic_cast<LevelButton*>(event.currentTarget())) button->highlight(true);
}

void LevelSelectScreen::lbtnouiun(Event& event) {
  if (auto* button = dynamic_cast<LevelButton*>(event.currentTarget())) button->highlight(false);
}

}  // namespace game

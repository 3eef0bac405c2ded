#pragma once

#include <memory>
#include <string>

#include "game/Screen.h"

namespace game {

class LevelButton;

// Frame 4: the level select. Once the curtain is up the current level's lock opens; at its end
// that level's button becomes pressable and starts the level. The other button stays locked.
class LevelSelectScreen : public Screen {
 public:
  static constexpr double START_DELAY_MS = 250;
  // The level number follows these letters in a level button's instance name.
  static constexpr const char* BUTTON_PREFIX = "lbtn";

  explicit LevelSelectScreen(GameRoot& root);

  void enter() override;
  void enable() override;

  // Opens the current level's lock and plays "unlck".
  void addsgjdkdkdk();
  // The lock has opened: the current level's button listens.
  void lsdfghun();
  void lbtnfgiun(runtime::events::Event& event);
  void lbtnoviun(runtime::events::Event& event);
  void lbtnouiun(runtime::events::Event& event);

 private:
  std::shared_ptr<LevelButton> currentButton() const;

  runtime::events::ListenerRef pressListener_;
  runtime::events::ListenerRef overListener_;
  runtime::events::ListenerRef outListener_;
};

}  // namespace game

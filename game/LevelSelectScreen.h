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

  // The lock has opened: the current level's button listens.
  void levelUnlocked();  // lsdfghun

 private:
  // Opens the current level's lock and plays "unlck".
  void openLock();                                   // addsgjdkdkdk
  void levelPressed(runtime::events::Event& event);  // lbtnfgiun
  void levelOver(runtime::events::Event& event);     // lbtnoviun
  void levelOut(runtime::events::Event& event);      // lbtnouiun

  std::shared_ptr<LevelButton> currentButton() const;

  runtime::events::ListenerRef pressListener_;
  runtime::events::ListenerRef overListener_;
  runtime::events::ListenerRef outListener_;
};

}  // namespace game

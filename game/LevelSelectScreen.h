#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "game/Screen.h"

namespace game {

class LevelButton;

// Frame 4: the level select. A level finished in any play shows its card open with a gold star.
// Once the curtain is up the current level's lock opens (at once when it was finished before);
// then that level's button becomes pressable and starts the level. A tap on the other card
// says what comes first, and a card still locked shakes with its padlock.
class LevelSelectScreen : public Screen {
 public:
  static constexpr double START_DELAY_MS = 250;
  // The level number follows these letters in a level button's instance name.
  static constexpr const char* BUTTON_PREFIX = "lbtn";
  static constexpr int LEVELS = 2;
  // A locked card's shake: its offsets in x, each reached in SHAKE_STEP_SECONDS; the padlock
  // wobbles by the same steps in degrees.
  static constexpr std::array<double, 5> SHAKE = {8, -8, 6, -4, 0};
  static constexpr double SHAKE_STEP_SECONDS = 0.06;
  static constexpr const char* LOCKED_SOUND = "lockedTap";
  static constexpr const char* PROMPT_LINE = "voLevels";
  static constexpr const char* LOCKED_LINE = "voLocked";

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
  // A tap on a card that is not the current level's.
  void otherPressed(runtime::events::Event& event);
  void shake(const std::shared_ptr<LevelButton>& button, std::size_t step);

  std::shared_ptr<LevelButton> button(int level) const;
  std::shared_ptr<LevelButton> currentButton() const;

  runtime::events::ListenerRef pressListener_;
  runtime::events::ListenerRef overListener_;
  runtime::events::ListenerRef outListener_;
  runtime::events::ListenerRef otherListener_;
  // The x the shaking card rests at; it takes no new shake until it is back.
  double restX_ = 0;
  bool shaking_ = false;
};

}  // namespace game

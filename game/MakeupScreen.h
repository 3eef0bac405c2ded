#pragma once

#include "game/Screen.h"

namespace game {

// Frame 5: the makeup screen. For now it holds its next button `nxtfbtn`, which ends level 1.
class MakeupScreen : public Screen {
 public:
  explicit MakeupScreen(GameRoot& root);

  void enter() override;
  void enable() override;

  // Next pressed: level 2 follows, and the level select.
  void nxtfbtnsdfunyt(runtime::events::Event& event);

 private:
  runtime::events::ListenerRef leaveListener_;
};

}  // namespace game

#pragma once

#include "game/Screen.h"

namespace game {

// Frame 6: the dress-up screen. For now it holds its done button `dnbtn`.
class DressupScreen : public Screen {
 public:
  explicit DressupScreen(GameRoot& root);

  void enter() override;
  void enable() override;

  // Done pressed: leaves for the transition screen.
  void dnbtnsdfuny(runtime::events::Event& event);

 private:
  runtime::events::ListenerRef leaveListener_;
};

}  // namespace game

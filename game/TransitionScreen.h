#pragma once

#include "game/Screen.h"

namespace game {

// Frame 7: two thumbnails of other games and the next button `nexttbtn`.
class TransitionScreen : public Screen {
 public:
  explicit TransitionScreen(GameRoot& root);

  void enter() override;
  void enable() override;

 private:
  // Next pressed: leaves for the finale.
  void nextPressed(runtime::events::Event& event);  // nexttbtndfun

  runtime::events::ListenerRef leaveListener_;
};

}  // namespace game

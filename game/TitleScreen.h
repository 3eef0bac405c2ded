#pragma once

#include "game/Screen.h"

namespace game {

// Frame 2: the title with the start button; also where replay leads. Every entry turns the
// sound on and resets the play's records.
class TitleScreen : public Screen {
 public:
  static constexpr int DOLL_LOOK = 6;

  explicit TitleScreen(GameRoot& root);

  void enter() override;
  void enable() override;

 private:
  // Sound-on frame for the mute button; the start button listens.
  void readyToStart();                               // ddfun1
  void startPressed(runtime::events::Event& event);  // stnbtnfun1

  runtime::events::ListenerRef startListener_;
};

}  // namespace game

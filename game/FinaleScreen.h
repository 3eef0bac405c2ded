#pragma once

#include "game/Screen.h"

namespace game {

// Frame 8: the finale. For now it holds its replay button `replay`.
class FinaleScreen : public Screen {
 public:
  explicit FinaleScreen(GameRoot& root);

  void enter() override;
  void enable() override;

  // Replay pressed: the curtain falls, every sound stops and the title follows.
  void addContrlsasdf(runtime::events::Event& event);

 private:
  runtime::events::ListenerRef leaveListener_;
};

}  // namespace game

#pragma once

#include <memory>
#include <string>

#include "game_engine/core/Messenger.h"
#include "game_engine/entity/Entity.h"
#include "runtime/display/MovieClip.h"

namespace game_engine::unit {
class GameState;
}

namespace runtime::system {
class NativeDialog;
}

namespace engine_demo {

class Dancer;

// The engine demo's controller, the root of its timeline: one frame per screen (unit). It keeps
// the game state, hands each screen its game data through the engine's globals, moves between
// the screens behind the transition a unit names when it is done, and tells the new unit by
// TRANSITION when it may be used. The arrow keys and A make Bella dance on every screen; the back
// key (Escape) asks before the demo ends.
class EngineDemoGame : public game_engine::entity::Entity {
 public:
  static constexpr const char* FIRST_SCREEN = "rehearsal";
  // The empty frame a screen is left through when it is played again.
  static constexpr const char* START_FRAME = "start";
  static constexpr const char* DEFAULT_TRANSITION = "curtain";

  EngineDemoGame();
  ~EngineDemoGame() override;

  const game_engine::unit::GameState& state() const { return *state_; }
  // The screen's unit, when it stands on the timeline.
  std::shared_ptr<runtime::display::MovieClip> currentUnit() const;

 protected:
  void construct() override;
  void create() override;

 private:
  void onUnitDone(runtime::events::Event& event);
  void onUnitOutput(runtime::events::Event& event);
  void onKey(runtime::events::Event& event);
  // The back key's question, as the game asks it; OK ends the demo.
  void askToExit();
  void armTransition(const std::string& name);
  void switchScreen();
  void finishTransition();
  void showScreen(const std::string& screen);
  void announceReady();
  std::shared_ptr<Dancer> dancer() const;

  std::shared_ptr<game_engine::unit::GameState> state_;
  std::shared_ptr<runtime::display::MovieClip> transition_;
  std::string pendingScreen_;
  std::shared_ptr<runtime::system::NativeDialog> exitQuestion_;
  game_engine::core::Messenger messenger_{"EngineDemoGame"};
};

}  // namespace engine_demo

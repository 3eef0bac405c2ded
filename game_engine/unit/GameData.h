#pragma once

#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace game_engine::entity {
class Body;
}

namespace game_engine::unit {

class GameState;

// One screen's view of the game state: stores under its own screen, reads from its own screen
// or, when named, from another. Once the state has gone it stores nothing and reads none.
class GameData : public runtime::value::Object {
 public:
  using Value = runtime::value::Value;

  GameData(std::string screen, std::weak_ptr<GameState> state);

  const std::string& screen() const { return screen_; }
  std::shared_ptr<GameState> state() const { return state_.lock(); }

  void store(const std::string& key, const Value& value, bool overwrite = true);
  // An empty screen name means this view's own screen.
  Value getData(const std::string& key, const std::string& screen = "") const;
  std::shared_ptr<entity::Body> getBody(const std::string& key,
                                        const std::string& screen = "") const;

 private:
  const std::string& screenOr(const std::string& screen) const;

  std::string screen_;
  std::weak_ptr<GameState> state_;
};

}  // namespace game_engine::unit

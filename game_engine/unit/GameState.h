#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace game_engine::entity {
class Body;
}

namespace game_engine::unit {

class GameData;

// The screens a game has visited, as a stack with the current screen on top, and values kept
// per screen under keys; bodies are kept apart from the other values. Made with make_shared,
// as the GameData views it hands out reach it weakly.
class GameState : public std::enable_shared_from_this<GameState> {
 public:
  using Value = runtime::value::Value;

  explicit GameState(std::string firstScreen);

  const std::string& current() const { return current_; }
  const std::vector<std::string>& stack() const { return stack_; }

  // Pushes the name unless it is already current; returns the current name.
  const std::string& stepForward(const std::string& name);
  // Steps back at most n times, never below the first screen; returns the current name.
  const std::string& stepBack(unsigned n);

  // A body goes among the bodies, anything else among the data. An existing value is replaced
  // when overwriting or when it is empty, zero, false or none.
  void store(const std::string& screen, const std::string& key, const Value& value,
             bool overwrite = true);
  Value getData(const std::string& screen, const std::string& key) const;
  std::shared_ptr<entity::Body> getBody(const std::string& screen, const std::string& key) const;

  // The view of the current screen.
  std::shared_ptr<GameData> getGameData();
  std::shared_ptr<GameData> getGameData(const std::string& screen);

 private:
  using Values = std::map<std::string, std::map<std::string, Value>>;

  static Value lookup(const Values& values, const std::string& screen, const std::string& key);

  std::string current_;
  std::vector<std::string> stack_;
  Values data_;
  Values bodies_;
  std::map<std::string, std::shared_ptr<GameData>> views_;
};

}  // namespace game_engine::unit

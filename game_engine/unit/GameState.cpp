/*
 * Keeps a stack of screen names for moving forward and back, and two maps of values by screen and
 * key. Stepping changes only the stack and the current name, so stored values stay when a screen
 * is left. GameData views are made on demand and write back into the same maps.
 */
#include "game_engine/unit/GameState.h"

#include "game_engine/entity/Body.h"
#include "game_engine/unit/GameData.h"

namespace game_engine::unit {

GameState::GameState(std::string firstScreen) : current_(std::move(firstScreen)) {
  stack_.push_back(current_);
}

const std::string& GameState::stepForward(const std::string& name) {
  if (name != current_) {
    stack_.push_back(name);
    current_ = name;
  }
  return current_;
}

const std::string& GameState::stepBack(unsigned n) {
  // The last name is never popped, so the stack cannot become empty: from a, b, c with n = 5, c
  // and b go and a is current.
  for (unsigned i = 0; i < n; ++i) {
    if (stack_.size() <= 1) {
      current_ = stack_.front();
      break;
    }
    stack_.pop_back();
    current_ = stack_.back();
  }
  return current_;
}

void GameState::store(const std::string& screen, const std::string& key, const Value& value,
                      bool overwrite) {
  Values& values = value.as<entity::Body>() ? bodies_ : data_;
  // Indexing creates a missing slot as an empty value, which is not truthy, so a first store
  // succeeds even without overwrite.
  Value& slot = values[screen][key];
  if (overwrite || !slot.truthy()) slot = value;
}

GameState::Value GameState::lookup(const Values& values, const std::string& screen,
                                   const std::string& key) {
  const auto entries = values.find(screen);
  if (entries == values.end()) return {};
  const auto entry = entries->second.find(key);
  return entry == entries->second.end() ? Value() : entry->second;
}

GameState::Value GameState::getData(const std::string& screen, const std::string& key) const {
  return lookup(data_, screen, key);
}

std::shared_ptr<entity::Body> GameState::getBody(const std::string& screen,
                                                 const std::string& key) const {
  return lookup(bodies_, screen, key).as<entity::Body>();
}

std::shared_ptr<GameData> GameState::getGameData() { return getGameData(current_); }

std::shared_ptr<GameData> GameState::getGameData(const std::string& screen) {
  auto& view = views_[screen];
  // The view points back weakly because this map owns it; a strong pointer would form a cycle.
  if (!view) view = std::make_shared<GameData>(screen, weak_from_this());
  return view;
}

}  // namespace game_engine::unit

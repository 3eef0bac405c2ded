/*
 * Passes one screen's reads and writes on to a shared state, which it locks afresh on each call,
 * so holding a view never keeps the state alive.
 */
#include "game_engine/unit/GameData.h"

#include "game_engine/entity/Body.h"
#include "game_engine/unit/GameState.h"

namespace game_engine::unit {

GameData::GameData(std::string screen, std::weak_ptr<GameState> state)
    : screen_(std::move(screen)), state_(std::move(state)) {}

// Returns a reference to the argument or to the member, not a copy, so the result must be used
// while the caller's string still exists.
const std::string& GameData::screenOr(const std::string& screen) const {
  return screen.empty() ? screen_ : screen;
}

void GameData::store(const std::string& key, const Value& value, bool overwrite) {
  if (auto state = state_.lock()) state->store(screen_, key, value, overwrite);
}

GameData::Value GameData::getData(const std::string& key, const std::string& screen) const {
  const auto state = state_.lock();
  return state ? state->getData(screenOr(screen), key) : Value();
}

std::shared_ptr<entity::Body> GameData::getBody(const std::string& key,
                                                const std::string& screen) const {
  const auto state = state_.lock();
  return state ? state->getBody(screenOr(screen), key) : nullptr;
}

}  // namespace game_engine::unit

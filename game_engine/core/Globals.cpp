/*
 * Stores shared objects by key and hands them out either as plain values or cast to their expected
 * class. Storing passes through the lock, replacement and type checks in that order, and a refused
 * store changes nothing.
 */
#include "game_engine/core/Globals.h"

#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Logger.h"
#include "game_engine/core/PlatformInfo.h"

namespace game_engine::core {

using runtime::value::Value;

std::map<std::string, Value, std::less<>> Globals::list;

std::set<std::string, std::less<>>& Globals::lockedKeys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}

bool Globals::addObject(const Value& object, std::string_view key, bool replace, bool lock) {
  // The lock is tested first, so even a call with replace set cannot change a locked key.
  if (lockedKeys().contains(key)) return false;
  if (!replace && list.contains(key)) return false;
  if (key == GAME_INFO && !object.as<EngineGameInfo>()) return false;
  if (key == PLATFORM_INFO && !object.as<PlatformInfo>()) return false;
  list.insert_or_assign(std::string(key), object);
  if (lock) lockedKeys().emplace(key);
  return true;
}

Value Globals::getObject(std::string_view key) {
  const auto found = list.find(key);
  return found == list.end() ? Value() : found->second;
}

std::shared_ptr<EngineGameInfo> Globals::getInfo() {
  // Gives null when nothing is stored under the key, so callers have to test the result.
  return getObject(GAME_INFO).as<EngineGameInfo>();
}

std::shared_ptr<PlatformInfo> Globals::getPlatform() {
  return getObject(PLATFORM_INFO).as<PlatformInfo>();
}

std::shared_ptr<Logger> Globals::getLogger() { return getObject(LOGGER).as<Logger>(); }

Value Globals::getGameData() { return getObject(GAME_DATA); }

void Globals::clear() {
  list.clear();
  // Locks must go too, or a locked key would refuse its object in the next run.
  lockedKeys().clear();
}

}  // namespace game_engine::core

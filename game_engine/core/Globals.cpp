/*
 * Keeps the shared objects in a map and the locked keys in a set beside it, both held by the
 * services context, so a fresh context starts with neither. addObject checks a key before it
 * stores, and the typed getters look the key up and cast what they find, giving null when it holds
 * another type.
 */
#include "game_engine/core/Globals.h"

#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Logger.h"
#include "game_engine/core/PlatformInfo.h"
#include "runtime/services/ServicesContext.h"

namespace game_engine::core {

using runtime::value::Value;

namespace {

struct Statics {
  std::map<std::string, Value, std::less<>> list;
  std::set<std::string, std::less<>> lockedKeys;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

}  // namespace

std::map<std::string, Value, std::less<>>& Globals::list() { return statics().list; }

bool Globals::addObject(const Value& object, std::string_view key, bool replace, bool lock) {
  // The lock is tested first, so replace cannot override it: after a store under LOGGER with lock
  // set, a second one with replace set returns false.
  if (statics().lockedKeys.contains(key)) return false;
  if (!replace && list().contains(key)) return false;
  if (key == GAME_INFO && !object.as<EngineGameInfo>()) return false;
  if (key == PLATFORM_INFO && !object.as<PlatformInfo>()) return false;
  list().insert_or_assign(std::string(key), object);
  if (lock) statics().lockedKeys.emplace(key);
  return true;
}

Value Globals::getObject(std::string_view key) {
  const auto found = list().find(key);
  return found == list().end() ? Value() : found->second;
}

std::shared_ptr<EngineGameInfo> Globals::getInfo() {
  return getObject(GAME_INFO).as<EngineGameInfo>();
}

std::shared_ptr<PlatformInfo> Globals::getPlatform() {
  return getObject(PLATFORM_INFO).as<PlatformInfo>();
}

std::shared_ptr<Logger> Globals::getLogger() { return getObject(LOGGER).as<Logger>(); }

Value Globals::getGameData() { return getObject(GAME_DATA); }

}  // namespace game_engine::core

#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "runtime/value/Value.h"

namespace game_engine::core {

class EngineGameInfo;
class Logger;
class PlatformInfo;

// The registry of the few objects every part of a game may need. Nothing in this app registers
// one, so every lookup gives none there.
class Globals {
 public:
  static constexpr std::string_view GAME_INFO = "GAME_INFO";
  static constexpr std::string_view PLATFORM_INFO = "PLATFORM_INFO";
  static constexpr std::string_view LOGGER = "LOGGER";
  static constexpr std::string_view GAME_DATA = "GAME_DATA";

  Globals() = delete;

  // The objects by key.
  static std::map<std::string, runtime::value::Value, std::less<>>& list();

  // Stores the object unless the key is locked, already holds one (without replace), or is
  // GAME_INFO or PLATFORM_INFO and the object is not an EngineGameInfo or a PlatformInfo. With
  // lock, the key can never be stored again. Returns whether it stored.
  static bool addObject(const runtime::value::Value& object, std::string_view key,
                        bool replace = false, bool lock = false);

  // The object under the key; none when there is none.
  static runtime::value::Value getObject(std::string_view key);
  static std::shared_ptr<EngineGameInfo> getInfo();
  static std::shared_ptr<PlatformInfo> getPlatform();
  static std::shared_ptr<Logger> getLogger();
  // The game data of the units (stored as any object).
  static runtime::value::Value getGameData();
};

}  // namespace game_engine::core

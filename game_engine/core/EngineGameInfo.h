#pragma once

#include <string>

#include "runtime/value/Object.h"

namespace game_engine::core {

// The record a game hands the engine about itself, registered in Globals under GAME_INFO: its
// name and the addresses its links and units open.
class EngineGameInfo : public runtime::value::Object {
 public:
  std::string game_name;
  std::string host_url;
  std::string game_content;
  std::string game_portal_url;
  std::string facebook_url;
  std::string nuvo_studios_url;
};

}  // namespace game_engine::core

#pragma once

#include <string>
#include <string_view>

#include "game_engine/core/LinkService.h"
#include "game_engine/core/Messenger.h"

namespace engine_demo {

// The demo's link service: the engine's logo and portal buttons open the studio's portal in the
// browser, the zone in the address, and say so in the trace. The demo has no kit around it to
// turn the links into ads as the game's does.
class DemoLinks : public game_engine::core::LinkService {
 public:
  static constexpr const char* PORTAL = "https://www.plumerina-games.com/";

  bool outgoing(std::string_view zone) override;
  bool gotoURL(std::string_view url) override;

 private:
  game_engine::core::Messenger messenger_{"DemoLinks"};
};

}  // namespace engine_demo

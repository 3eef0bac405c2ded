#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game_engine/core/BaseSingleton.h"
#include "game_engine/core/LinkService.h"

namespace game_engine::core {
class EngineGameInfo;
}

namespace game {

// The content's one link service, for the game's portal links and, through the engine's
// link-service slot, the engine's buttons. It opens no address: every link shows a full-screen
// ad of the kit instead, and answers false (no page was opened).
class Network : public game_engine::core::BaseSingleton, public game_engine::core::LinkService {
 public:
  // Separates the tracking query from the zone in outgoing links.
  static constexpr std::string_view ZONE_DELIM = "|";
  // A zone-suffix separator that nothing uses.
  static constexpr std::string_view ZONE_SUFFIX_DELIM = "_";

  // The instance, made on first use.
  static const std::shared_ptr<Network>& singleton();

  // Only singleton() may make one: any other construction ends the program with the engine's
  // singleton error.
  Network();

  // The host of an address with a scheme (its third part between "/"), else its first part;
  // none for no address.
  static std::optional<std::string> getDomain(std::string_view address);
  // The last two dot-separated labels of the address's domain; none without a domain.
  static std::optional<std::string> getShortDomain(std::string_view address);
  static bool isLocalURL(std::string_view address);

  // Shows a full-screen ad for the app's managed id in place of the address; opens nothing and
  // returns false.
  bool gotoURL(std::string_view address, std::string_view window);
  // In the window "_blank".
  bool gotoURL(std::string_view address) override;
  // The portal's link for a zone, from the game info in the engine's registry: its portal
  // address, the path, the tracking query (with addQuery), ZONE_DELIM and the zone in lower
  // case, handed to gotoURL. Without game info only a warning. Returns false.
  bool outgoing(std::string_view zone, std::optional<std::string_view> path, bool addQuery = true);
  // Without a path, with the query.
  bool outgoing(std::string_view zone) override;

 private:
  std::shared_ptr<game_engine::core::EngineGameInfo> gameInfo_;
};

}  // namespace game

#pragma once

#include <optional>
#include <string_view>

#include "game/PortalLink.h"

namespace game {

// The more-games button: a click on its inner button `logo3` links to the portal's home page,
// with the screen shown as the content value; on a frame of no screen it hands over the address
// of its previous click again.
class MoreGamesLink : public PortalLink {
 public:
  MoreGamesLink();

  // The content value of a frame of the root, none for a frame of no screen.
  static std::optional<std::string_view> contentOf(int rootFrame);
};

}  // namespace game

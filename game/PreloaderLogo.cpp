/*
 * Arms itself on frame 1; the empty path leaves just the portal's address and the query.
 */
#include "game/PreloaderLogo.h"

namespace game {

PreloaderLogo::PreloaderLogo() {
  linkAt(1, "", [this] { follow(portalAddress("", "preloader_logo")); });
}

}  // namespace game

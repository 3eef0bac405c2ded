/*
 * Makes a click on `logo3` sound and follow the portal's address for "/".
 */
#include "game/LogoLink.h"

namespace game {

LogoLink::LogoLink() {
  linkAt(1, "logo3", [this] {
    clickSound();
    follow(portalAddress("/", "logo"));
  });
}

}  // namespace game

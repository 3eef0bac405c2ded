#pragma once

#include "game/PortalLink.h"

namespace game {

// The portal's logo: a click on its inner button `logo3` links to the portal's home page.
class LogoLink : public PortalLink {
 public:
  LogoLink();
};

}  // namespace game

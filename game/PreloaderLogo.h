#pragma once

#include "game/PortalLink.h"

namespace game {

// The preloader's logo: the clip itself takes clicks (hand cursor, no sound) and links to the
// portal's home page.
class PreloaderLogo : public PortalLink {
 public:
  PreloaderLogo();
};

}  // namespace game

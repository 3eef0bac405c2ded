#pragma once

#include <memory>

#include "game/PortalLink.h"

namespace game {

// The button of the portal's Facebook page. A promotion object of the kit: hidden until the
// cross-promotion list has loaded. A click on its inner button `logo3` links to the page; the
// click then reaches the button, where the kit opens its promotion window.
class FacebookLink : public PortalLink {
 public:
  // A Facebook button registered with the kit.
  static std::shared_ptr<FacebookLink> create();

  FacebookLink();
};

}  // namespace game

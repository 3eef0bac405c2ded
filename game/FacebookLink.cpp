/*
 * Wires a click on the inner `logo3` to a sound followed by the page address kept in Settings.
 */
#include "game/FacebookLink.h"

#include "game/Settings.h"

namespace game {

std::shared_ptr<FacebookLink> FacebookLink::create() {
  auto button = std::make_shared<FacebookLink>();
  button->manageAsPromotion();
  return button;
}

FacebookLink::FacebookLink() {
  linkAt(1, "logo3", [this] {
    clickSound();
    follow(Settings::facebookPage);
  });
}

}  // namespace game

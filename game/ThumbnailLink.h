#pragma once

#include <memory>

#include "game/PortalLink.h"

namespace game {

// A thumbnail of another of the portal's games, first or second. A promotion object of the
// kit: hidden until the cross-promotion list has loaded. 1 ms after its frame 1 its inner clip
// `logo3` takes clicks, which link to that game's page; the click then reaches the thumbnail,
// where the kit opens its promotion window.
class ThumbnailLink : public PortalLink {
 public:
  static constexpr double ARM_DELAY_MS = 1;
  // The "Ad" mark's top left corner, inside the card's top left corner (the card is 220 x 200
  // around its centre).
  static constexpr double MARK_X = -100;
  static constexpr double MARK_Y = -90;

  // The first (1) or second (2) thumbnail, registered with the kit.
  static std::shared_ptr<ThumbnailLink> create(int order);

  explicit ThumbnailLink(int order);

 private:
  void thumbClicked();

  int order_;
};

}  // namespace game

#include "game/ThumbnailLink.h"

#include <string>

#include "game/Settings.h"
#include "kit/promotion/AdMark.h"
#include "runtime/system/FrameLoop.h"

namespace game {

std::shared_ptr<ThumbnailLink> ThumbnailLink::create(int order) {
  auto thumb = std::make_shared<ThumbnailLink>(order);
  // Done after construction because registering needs sharedFromThis, which does not work inside
  // the constructor.
  thumb->manageAsPromotion();
  return thumb;
}

ThumbnailLink::ThumbnailLink(int order) : order_(order) {
  addFrameScript(1, [this] {
    // Another app's card says it is an ad, in the ads' look; the game's texts put the word into
    // the player's language.
    if (!getChildByName(kit::promotion::AdMark::NAME)) {
      auto mark = std::make_shared<kit::promotion::AdMark>("Ad");
      mark->setX(MARK_X);
      mark->setY(MARK_Y);
      addChild(mark);
    }
    std::weak_ptr<ThumbnailLink> weak = std::static_pointer_cast<ThumbnailLink>(sharedFromThis());
    auto listener = ownedListener([this] { thumbClicked(); });
    runtime::system::FrameLoop::current().timers().setTimeout(ARM_DELAY_MS, [weak, listener] {
      if (const auto thumb = weak.lock()) arm(thumb->getChildByName("logo3"), listener);
    });
  });
}

void ThumbnailLink::thumbClicked() {
  clickSound();
  // Order 1 gives page index 0 and content "simple|thumb1"; an order other than 1 or 2 makes
  // thumbPath throw.
  const auto index = static_cast<std::size_t>(order_ - 1);
  follow(portalAddress(Settings::thumbPath(index), "simple|thumb" + std::to_string(order_)));
}

}  // namespace game

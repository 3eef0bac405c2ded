/*
 * Keeps the timeline gift boxes in step and turns clicks and touches into requests for more games.
 * Each GiftBox lists itself in state held by ServicesContext when built and takes itself out when
 * destroyed, so updateAll() reaches the live ones and sets the default for later ones. The atlas
 * clip from get() is not in that list: its visibility follows Managed.
 */
#include "kit/promotion/GiftBox.h"

#include <algorithm>

#include "kit/ads/AdManager.h"
#include "kit/promotion/AtlasClip.h"
#include "kit/promotion/Managed.h"
#include "kit/promotion/PromotionEntry.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/services/ServicesContext.h"

namespace kit::promotion {

namespace {

using runtime::events::Event;

struct Statics {
  bool defaultVisibility = false;
  std::vector<GiftBox*> boxes;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

}  // namespace

GiftBox::GiftBox() {
  statics().boxes.push_back(this);
  setVisible(statics().defaultVisibility);
  setButtonMode(true);
  addEventListener(runtime::events::MouseEvent::CLICK,
                   runtime::events::Listener::bind(lifetime_, [this](Event&) {
                     if (auto* stage = this->stage()) {
                       stage->dispatchEvent(Event(kit::ads::AdManager::SHOW_CROSS_PROMOTION));
                     }
                   }));
}

// The list holds raw pointers, so a box left in it would dangle in the next updateAll().
GiftBox::~GiftBox() { std::erase(statics().boxes, this); }

void GiftBox::updateAll(bool visible) {
  statics().defaultVisibility = visible;
  // This walks the live list, so setVisible() must not lead to a box being made or destroyed.
  for (GiftBox* box : statics().boxes) box->setVisible(visible);
}

bool GiftBox::defaultVisibility() { return statics().defaultVisibility; }

const std::vector<GiftBox*>& GiftBox::boxes() { return statics().boxes; }

void GiftBox::show() { kit::ads::AdManager::moregames(); }

std::shared_ptr<runtime::display::DisplayObject> GiftBox::get() {
  std::shared_ptr<AtlasClip> box = PromotionEntry::createGiftBox();
  box->addEventListener(runtime::events::TouchEvent::TOUCH_BEGIN,
                        [](Event&) { kit::ads::AdManager::moregames(); });
  Managed::add(box);
  return box;
}

}  // namespace kit::promotion

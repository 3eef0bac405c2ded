/*
 * A drop in the basket snaps the star into place, ends its dragging and stores the fact in the
 * unit's game data. When the screen is made again, init finds that entry and settles the star
 * without sound or sparkle.
 */
#include "engine_demo/StarItem.h"

#include "engine_demo/IFDrag.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/unit/GameData.h"
#include "runtime/display/MovieClip.h"

namespace engine_demo {

void StarItem::construct() {
  Item::construct();
  drag_ = std::make_shared<IFDrag>(AREA);
  drag_->onDropped([this](const runtime::geom::Point& where) { landed(where); });
  addFunctionality(drag_);
}

void StarItem::init() {
  const auto data = getUnitGameData();
  if (data && data->getData(PLACE_KEY) == IN_BASKET) settle();
}

void StarItem::landed(const runtime::geom::Point& where) {
  // The star's own position decides, not its outline: 480, 430 is in the basket, 460, 430 is left
  // of its edge at 470.
  if (!BASKET.contains(where.x, where.y)) return;
  settle();
  if (const auto data = getUnitGameData()) data->store(PLACE_KEY, IN_BASKET);
  game_engine::sound::SoundManager::singleton().playSound("Hover");
  if (auto* unit = parent()) {
    if (auto sparkle = std::dynamic_pointer_cast<runtime::display::MovieClip>(
            unit->getChildByName("sparkle"))) {
      sparkle->setVisible(true);
      sparkle->gotoAndPlay(1);
    }
  }
}

void StarItem::settle() {
  setX(BASKET_X);
  setY(BASKET_Y);
  gotoAndStop(2);
  setButtonMode(false);
  drag_->deActivate();
}

}  // namespace engine_demo

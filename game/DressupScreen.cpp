/*
 * Lets the player dress the doll from the panel's items. enter puts the default outfit on the doll
 * and into the game state, enable connects the items and buttons, and donePressed disconnects them
 * before the curtain falls. In between, a press changes the doll and the wardrobe record together,
 * and the worn marks are then worked out again from that record, which holds one item number per
 * slot.
 */
#include "game/DressupScreen.h"

#include <optional>
#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "game/MakeupScreen.h"
#include "game/Wardrobe.h"
#include "game/instanceNumber.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/MouseEvent.h"

namespace game {

using runtime::display::DisplayObject;
using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::events::MouseEvent;

// The listeners are made once and kept, because removing one later takes the same listener that
// was added.
DressupScreen::DressupScreen(GameRoot& root)
    : Screen(root),
      pressListener_(listener(&DressupScreen::itemPressed)),
      overListener_(listener(&DressupScreen::itemOver)),
      outListener_(listener(&DressupScreen::itemOut)),
      resetListener_(listener(&DressupScreen::resetPressed)),
      doneListener_(listener(&DressupScreen::donePressed)) {}

std::shared_ptr<MovieClip> DressupScreen::control(std::string_view name) const {
  return root_.named({name});
}

// Tries each category with each number from FIRST_ITEM to LAST_ITEM as a child name, so gaps in
// the numbering are simply skipped and a missing panel means no calls.
template <class F>
void DressupScreen::forEachItem(F&& f) const {
  const auto panel = control("panel");
  if (!panel) return;
  for (std::string_view category : CATEGORIES) {
    for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number) {
      if (const auto item = panel->getChildByName(std::string(category) + std::to_string(number))) {
        f(category, *item);
      }
    }
  }
}

void DressupScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
  root_.state().wardrobe.assign(Wardrobe::DEFAULTS.begin(), Wardrobe::DEFAULTS.end());
  if (const auto doll = control("doll")) {
    Wardrobe::wear(*doll, root_.state().wardrobe);
  }
  if (const auto face = root_.named({"doll", "doll"})) MakeupScreen::showMakeup(root_, *face);
  // The highlight is shared game state that itemOver reads, so it is set before enable connects
  // the items.
  root_.state().highlight.color = GLOW_COLOR;
  root_.state().highlight.quality = GLOW_QUALITY;
  root_.state().highlight.strength = GLOW_STRENGTH;
}

void DressupScreen::enable() {
  listenItems(true);
  listen({"rsrbtn"}, resetListener_);
  listen({"dnbtn"}, doneListener_);
}

void DressupScreen::listenItems(bool on) {
  forEachItem([&](std::string_view, DisplayObject& item) {
    if (auto* sprite = dynamic_cast<runtime::display::Sprite*>(&item)) sprite->setButtonMode(on);
    for (const auto& [type, listener] : {std::pair{MouseEvent::MOUSE_DOWN, pressListener_},
                                         std::pair{MouseEvent::MOUSE_OVER, overListener_},
                                         std::pair{MouseEvent::MOUSE_OUT, outListener_}}) {
      if (on) {
        item.addEventListener(type, listener);
      } else {
        item.removeEventListener(type, listener);
      }
    }
  });
}

void DressupScreen::itemPressed(Event& event) {
  auto* item = dynamic_cast<DisplayObject*>(event.currentTarget());
  const auto doll = control("doll");
  if (!item || !doll) return;
  const std::optional<Wardrobe::Slot> slot = Wardrobe::slotOf(item->name());
  const std::optional<int> number = instanceNumber(item->name());
  if (!slot || !number) return;
  root_.state().pressedNumber = *number;
  // A reference into the record: what put returns is written straight back to the slot.
  int& worn = root_.state().wardrobe[*slot];
  // Pressing the worn item takes it off by putting on the slot's default. With 3 worn, pressing 3
  // brings the default back, and pressing 5 replaces 3 by 5 with a sparkle.
  if (worn == *number) {
    root_.clpSound(TAKE_OFF_SOUND);
    worn = Wardrobe::put(*doll, *slot, Wardrobe::DEFAULTS[*slot]);
  } else {
    root_.clpSound(PUT_ON_SOUND);
    worn = Wardrobe::put(*doll, *slot, *number);
    sparkle(Wardrobe::SLOT[*slot].sparkle);
  }
  markWorn();
}

// Goes over the whole panel, not just the pressed item, since putting one item on also ends the
// wearing of another in its slot.
void DressupScreen::markWorn() {
  const std::vector<int>& record = root_.state().wardrobe;
  forEachItem([&](std::string_view, DisplayObject& item) {
    const auto* container = dynamic_cast<runtime::display::DisplayObjectContainer*>(&item);
    const auto mark = container ? container->getChildByName(WORN_MARK) : nullptr;
    if (!mark) return;
    const std::optional<Wardrobe::Slot> slot = Wardrobe::slotOf(item.name());
    // A mark is hidden when its item has no slot or the record is too short to hold that slot; an
    // item without a number is compared as 0.
    mark->setVisible(slot && *slot < record.size() &&
                     record[*slot] == instanceNumber(item.name()).value_or(0));
  });
}

void DressupScreen::sparkle(const runtime::geom::Point& at) {
  const auto cont = control("cont");
  const auto made = std::dynamic_pointer_cast<MovieClip>(root_.create(SPARKLE));
  if (!cont || !made) return;
  made->setX(at.x);
  made->setY(at.y);
  // It plays once and rests on its last frame, which shows nothing.
  MovieClip* clip = made.get();
  // The script holds a plain pointer, as a shared one stored in the clip's own script would keep
  // the clip alive for good.
  made->addFrameScript(made->totalFrames(), [clip] { clip->stop(); });
  cont->addChild(made);
}

void DressupScreen::itemOver(Event& event) {
  if (auto* item = dynamic_cast<DisplayObject*>(event.currentTarget())) {
    // This replaces the item's whole filter list, and itemOut empties it again.
    item->setFilters({root_.state().highlight});
  }
}

void DressupScreen::itemOut(Event& event) {
  if (auto* item = dynamic_cast<DisplayObject*>(event.currentTarget())) item->setFilters({});
}

void DressupScreen::resetPressed(Event&) {
  root_.clpSound("clk");
  if (const auto doll = control("doll")) {
    Wardrobe::wear(*doll, {Wardrobe::DEFAULTS.begin(), Wardrobe::DEFAULTS.end()});
    // The record is read back from the doll, so it holds what the doll wears after the reset and
    // markWorn agrees with it.
    root_.state().wardrobe = Wardrobe::record(*doll);
  }
  markWorn();
}

void DressupScreen::donePressed(Event&) {
  root_.clpSound(DONE_SOUND);
  // Disconnected before the curtain is lowered, so that no press can change the outfit or finish
  // the screen twice meanwhile.
  listenItems(false);
  unlisten({"rsrbtn"}, resetListener_);
  unlisten({"dnbtn"}, doneListener_);
  root_.lowerCurtain();
}

}  // namespace game

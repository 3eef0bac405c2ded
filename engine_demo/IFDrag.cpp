/*
 * A press on the item starts the drag and adds a release listener on the stage; the release ends
 * the drag, removes that listener and reports the item's position. The flag dragging_ pairs the
 * two, so a second press, or a release without a drag, does nothing.
 */
#include "engine_demo/IFDrag.h"

#include "game_engine/item/Item.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

namespace engine_demo {

using runtime::events::Event;
using runtime::events::MouseEvent;

IFDrag::IFDrag(std::optional<runtime::geom::Rectangle> area)
    : ItemFunctionality(TYPE), area_(area) {
  down_ = runtime::events::Listener::bind(lifetime_, [this](Event&) { grab(); });
  up_ = runtime::events::Listener::bind(lifetime_, [this](Event&) { letGo(); });
}

void IFDrag::activate() {
  ItemFunctionality::activate();
  if (auto* owner = item()) {
    owner->setButtonMode(true);
    owner->setMouseChildren(false);
    owner->listenWhileVisible(owner, MouseEvent::MOUSE_DOWN, down_);
  }
}

// A drag still in progress is ended first, which also reports a drop from here.
void IFDrag::deActivate() {
  letGo();
  ItemFunctionality::deActivate();
  if (auto* owner = item()) owner->stopListening(owner, MouseEvent::MOUSE_DOWN, down_);
}

void IFDrag::grab() {
  auto* owner = item();
  if (!isActive() || !owner || !owner->stage() || dragging_) return;
  dragging_ = true;
  owner->startDrag(false, area_);
  // The release may come anywhere on the stage, not only over the item.
  owner->listenWhileVisible(owner->stage(), MouseEvent::MOUSE_UP, up_);
}

void IFDrag::letGo() {
  auto* owner = item();
  if (!dragging_ || !owner) return;
  // Cleared before the callback runs: the callback may deactivate this object, which calls letGo
  // again, and that second call must stop at the check above.
  dragging_ = false;
  owner->stopDrag();
  owner->stopListening(owner->stage(), MouseEvent::MOUSE_UP, up_);
  if (dropped_) dropped_({owner->x(), owner->y()});
}

}  // namespace engine_demo

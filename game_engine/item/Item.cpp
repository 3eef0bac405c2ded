/*
 * Links an item's functionalities to its life cycle. Each one is stored in a list, told its item
 * and, by default, switched on by a callback that waits for the item's creation. Creation adds the
 * optional hit box before init() runs. The switches by type look in the same list and pass over a
 * type that is absent.
 */
#include "game_engine/item/Item.h"

#include <algorithm>

#include "game_engine/item/ItemFunctionality.h"
#include "runtime/display/Shape.h"

namespace game_engine::item {

using runtime::value::Value;

void Item::construct() {
  Entity::construct();
  stop();
}

void Item::create() {
  if (bounding_box) applyBoundingBox();
  init();
}

void Item::applyBoundingBox() {
  const runtime::geom::Rectangle bounds = parent() ? getBounds(parent()) : getBounds(this);
  // Opaque red under a transparent object: unseen, yet hit by shape-accurate tests, which
  // read the drawing's own alpha.
  auto box = std::make_shared<runtime::display::Shape>();
  box->graphics().beginFill(0xFF0000, 1);
  // With a parent the bounds are in the parent's space, so the item's own position is taken off:
  // bounds.x 90 with x() 100 starts the box at -10.
  box->graphics().drawRect(bounds.x - x(), bounds.y - y(), width(), height());
  box->graphics().endFill();
  box->setAlpha(0);
  addChild(box);
}

void Item::addFunctionality(const std::shared_ptr<ItemFunctionality>& functionality,
                            bool activate) {
  if (!functionality) return;
  const auto same =
      std::find_if(functionalities_.begin(), functionalities_.end(),
                   [&](const auto& existing) { return existing->type() == functionality->type(); });
  if (same != functionalities_.end()) {
    (*same)->setItem(nullptr);
    *same = functionality;
  } else {
    functionalities_.push_back(functionality);
  }
  // Must follow the storing above: setItem() looks its type up in the list and accepts the item
  // only if it finds itself.
  functionality->setItem(this);
  if (!activate) return;
  // Held weakly, so the callback neither keeps alive nor activates a functionality that was
  // replaced and released before the creation.
  const std::weak_ptr<ItemFunctionality> weak = functionality;
  addCB(CB_TYPE_AFTER_CREATE, Value(Value::Function([weak](const std::vector<Value>&) {
          if (auto owned = weak.lock()) owned->activate();
          return Value();
        })));
}

std::shared_ptr<ItemFunctionality> Item::getFuncByType(const std::string& type) const {
  for (const auto& functionality : functionalities_) {
    if (functionality->type() == type) return functionality;
  }
  return nullptr;
}

void Item::activateFunctionality(const std::string& type) {
  if (const auto functionality = getFuncByType(type)) functionality->activate();
}

void Item::deActivateFunctionality(const std::string& type) {
  if (const auto functionality = getFuncByType(type)) functionality->deActivate();
}

void Item::activateAllFunctionalities() {
  // Loops over a copy, because an activate() that adds a functionality could reallocate the list.
  for (const auto& functionality : std::vector(functionalities_)) functionality->activate();
}

void Item::deActivateAllFunctionalities() {
  for (const auto& functionality : std::vector(functionalities_)) functionality->deActivate();
}

}  // namespace game_engine::item

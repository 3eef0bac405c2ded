/*
 * Binds a behaviour to one item, keeps the on/off state that reload() relies on, and puts the item
 * in front of the arguments when callbacks run. The memory record registered at construction is
 * cleared at destruction.
 */
#include "game_engine/item/ItemFunctionality.h"

#include "game_engine/core/Memory.h"
#include "game_engine/item/Item.h"

namespace game_engine::item {

using runtime::value::Value;

ItemFunctionality::ItemFunctionality(std::string type)
    : type_(std::move(type)), memId_(core::Memory::registerId()) {}

ItemFunctionality::~ItemFunctionality() { core::Memory::clear(memId_); }

void ItemFunctionality::setItem(Item* item) {
  // The item must already list this object under its type; otherwise nothing changes and init()
  // does not run.
  if (item && item->getFuncByType(type_).get() == this) {
    item_ = item;
    init();
    return;
  }
  if (item) return;
  // Both hooks run before item_ is dropped, so overrides can still reach the item to undo their
  // work.
  deActivate();
  clear();
  item_ = nullptr;
}

void ItemFunctionality::reload(const std::function<void()>& function) {
  if (!active_) {
    if (function) function();
    return;
  }
  deActivate();
  if (function) function();
  activate();
}

void ItemFunctionality::addCB(const std::string& type, const Value& function, const Value&, bool) {
  cm_.addCB(type, function);
}

void ItemFunctionality::removeCB(const std::string& type, const Value& function) {
  cm_.removeCB(type, function);
}

void ItemFunctionality::callBack(std::string_view type, std::vector<Value> arguments) {
  if (item_) arguments.insert(arguments.begin(), Value(item_->sharedFromThis()));
  cm_.call(type, arguments);
}

}  // namespace game_engine::item

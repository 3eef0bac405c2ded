#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_engine/callback/CallBackManager.h"
#include "game_engine/callback/ICallBack.h"
#include "runtime/value/Value.h"

namespace game_engine::item {

class Item;

// A pluggable behaviour of one type for an item. It knows its item once the item has added it,
// and is switched on and off by the item or by code.
class ItemFunctionality : public callback::ICallBack {
 public:
  explicit ItemFunctionality(std::string type);
  virtual ~ItemFunctionality();
  ItemFunctionality(const ItemFunctionality&) = delete;
  ItemFunctionality& operator=(const ItemFunctionality&) = delete;

  const std::string& type() const { return type_; }
  // This functionality's record in the shared memory store, dropped with the functionality.
  const std::string& mem_id() const { return memId_; }
  Item* item() const { return item_; }
  // Given an item whose functionality of this type is this one: keeps it and runs init().
  // Given none: switches off and runs clear().
  void setItem(Item* item);

  virtual void activate() { active_ = true; }
  virtual void deActivate() { active_ = false; }
  bool isActive() const { return active_; }
  // Off, the function, on again, when active; only the function otherwise.
  void reload(const std::function<void()>& function = {});

  // Registers a function for one of the types this functionality calls back (info and lock are
  // not used); a type it does not know is ignored.
  void addCB(const std::string& type, const runtime::value::Value& function,
             const runtime::value::Value& info = {}, bool lock = false) override;
  void removeCB(const std::string& type, const runtime::value::Value& function = {}) override;

 protected:
  virtual void init() {}
  virtual void clear() {}
  void addTypes(const std::vector<std::string>& types) { cm_.addTypes(types); }
  // Calls the type's functions with the item and then the arguments.
  void callBack(std::string_view type, std::vector<runtime::value::Value> arguments = {});

 private:
  callback::CallBackManager cm_;
  std::string type_;
  std::string memId_;
  bool active_ = false;
  Item* item_ = nullptr;
};

}  // namespace game_engine::item

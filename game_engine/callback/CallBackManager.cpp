/*
 * Routes callbacks to one list per type name and leaves ordering, filtering and locking to that
 * list. Types have to be added before callbacks, because a callback added for an unknown type is
 * dropped without a sign.
 */
#include "game_engine/callback/CallBackManager.h"

namespace game_engine::callback {

CallBackManager::CallBackManager(const std::vector<std::string>& types) { addTypes(types); }

void CallBackManager::addTypes(const std::vector<std::string>& types) {
  // An existing entry is left untouched, so a class may name a type again without losing callbacks
  // already registered.
  for (const std::string& type : types) arrays_.try_emplace(type);
}

bool CallBackManager::hasType(std::string_view type) const { return arrays_.contains(type); }

CallBackArray* CallBackManager::find(std::string_view type) {
  // Casting const away is allowed because this method is not const, so the map it reaches through
  // is not const either.
  return const_cast<CallBackArray*>(array(type));
}

const CallBackArray* CallBackManager::array(std::string_view type) const {
  const auto found = arrays_.find(type);
  return found == arrays_.end() ? nullptr : &found->second;
}

void CallBackManager::addCB(std::string_view type, const Value& function, const Value& info,
                            bool lock) {
  if (CallBackArray* callbacks = find(type)) callbacks->add(function, info, lock);
}

void CallBackManager::removeCB(std::string_view type, const Value& function) {
  CallBackArray* callbacks = find(type);
  if (!callbacks) return;
  if (!function.isNone()) {
    // A function that is locked stays in the list; the list itself checks that.
    callbacks->remove(function);
  } else if (!callbacks->hasLock()) {
    // Removing without a function clears the locks as well, which is why a single locked function
    // keeps the whole list from being emptied.
    callbacks->remove();
  }
}

bool CallBackManager::call(std::string_view type, const std::vector<Value>& arguments) {
  // Map nodes stay put when callbacks add types meanwhile.
  CallBackArray* callbacks = find(type);
  return callbacks ? callbacks->call(arguments) : true;
}

bool CallBackManager::callWithInfo(std::string_view type, const Value& info,
                                   const CallBackArray::Filter& filter,
                                   const std::vector<Value>& arguments) {
  CallBackArray* callbacks = find(type);
  if (!callbacks) return true;
  // Without an info the filter is ignored and every callback of the type runs.
  return info.isNone() ? callbacks->call(arguments)
                       : callbacks->callWithInfo(info, filter, arguments);
}

}  // namespace game_engine::callback

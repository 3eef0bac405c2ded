/*
 * Keeps callbacks in the order they were added and calls them in that order, combining their
 * answers into one result. Adding and removing both flatten nested lists first and then treat each
 * function by itself. Locks are held by function, apart from the registrations, so one lock covers
 * every registration of that function.
 */
#include "game_engine/callback/CallBackArray.h"

#include <algorithm>

namespace game_engine::callback {

namespace {

using runtime::value::Value;

// Values that are neither lists nor functions are passed over silently, at any nesting level.
template <class F>
void forEachFunction(const Value& functions, const F& visit) {
  if (functions.isList()) {
    for (const Value& item : *functions.asList()) forEachFunction(item, visit);
  } else if (functions.isFunction()) {
    visit(functions);
  }
}

}  // namespace

void CallBackArray::add(const Value& functions, const Value& info, bool lock) {
  forEachFunction(functions, [&](const Value& function) { addOne(function, info, lock); });
}

void CallBackArray::addOne(const Value& function, const Value& info, bool lock) {
  const auto first = std::find_if(registrations_.begin(), registrations_.end(),
                                  [&](const Registration& r) { return r.function == function; });
  // Only the first registration is compared. With f held under A and then B, adding f with A
  // changes nothing, while adding f with B appends a third entry. Returning here also leaves the
  // lock as it was.
  if (first != registrations_.end() && first->info == info) return;
  registrations_.push_back({function, info});
  if (lock && !isLocked(function)) locked_.push_back(function);
}

void CallBackArray::remove(const Value& functions) {
  if (functions.isNone()) {
    registrations_.clear();
    locked_.clear();
    return;
  }
  forEachFunction(functions, [&](const Value& function) { removeOne(function); });
}

void CallBackArray::removeOne(const Value& function) {
  if (isLocked(function)) return;
  const auto first = std::find_if(registrations_.begin(), registrations_.end(),
                                  [&](const Registration& r) { return r.function == function; });
  // One registration goes per call, so a function added under two infos needs two removals.
  if (first != registrations_.end()) registrations_.erase(first);
}

bool CallBackArray::isLocked(const Value& function) const {
  return std::find(locked_.begin(), locked_.end(), function) != locked_.end();
}

bool CallBackArray::call(const std::vector<Value>& arguments) {
  return callWithInfo(Value(), nullptr, arguments);
}

bool CallBackArray::callWithInfo(const Value& info, const Filter& filter,
                                 const std::vector<Value>& arguments) {
  bool result = true;
  // By index, re-reading the size: callbacks appended during the walk are reached in it.
  for (std::size_t i = 0; i < registrations_.size(); ++i) {
    // A copy: the callback may change the list under it.
    const Registration registration = registrations_[i];
    // The filter is consulted only when the call carries an info; call() passes none and so
    // reaches every registration.
    if (!info.isNone() && filter && !filter(registration.info, info)) continue;
    const Value returned = registration.function.call(arguments);
    // A negative answer is remembered but does not end the walk, so later callbacks still run.
    if (!returned.isNone() && !returned.truthy()) result = false;
  }
  return result;
}

}  // namespace game_engine::callback

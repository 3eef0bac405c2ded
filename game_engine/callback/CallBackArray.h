#pragma once

#include <functional>
#include <vector>

#include "runtime/value/Value.h"

namespace game_engine::callback {

// An ordered list of callbacks, each a function value with an info value, and the functions
// that are locked against removal. Calling the list does not use it up.
class CallBackArray {
 public:
  using Value = runtime::value::Value;
  // Whether a registration (by its info) answers a call with the call's info.
  using Filter = std::function<bool(const Value& registered, const Value& info)>;

  // Each function of the value (a function or a list of them, nested or not) is appended with
  // the info, unless its first registration already has that info; appended ones are locked
  // when lock is set.
  void add(const Value& functions, const Value& info = {}, bool lock = false);
  // Removes the first registration of each function that is not locked. None removes every
  // registration and every lock.
  void remove(const Value& functions = {});

  bool call(const std::vector<Value>& arguments = {});
  // Calls in order every registration whose info passes the filter (all of them when the info
  // or the filter is none), also those appended meanwhile. False when a called function returned
  // false, zero, an empty text or NaN; functions returning nothing do not count.
  bool callWithInfo(const Value& info, const Filter& filter,
                    const std::vector<Value>& arguments = {});

  bool hasLock() const { return !locked_.empty(); }
  bool isLocked(const Value& function) const;
  std::size_t size() const { return registrations_.size(); }
  bool empty() const { return registrations_.empty(); }

 private:
  struct Registration {
    Value function;
    Value info;
  };

  void addOne(const Value& function, const Value& info, bool lock);
  void removeOne(const Value& function);

  std::vector<Registration> registrations_;
  std::vector<Value> locked_;
};

}  // namespace game_engine::callback

#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/value/Value.h"

namespace game_engine::callback {

// A function value of a C++ callable, for the callback lists: the callable may take the
// arguments or nothing, and return a value or nothing (which gives none). Keep the value to
// remove the callback later: callbacks are told apart by identity.
template <class F>
runtime::value::Value makeCallBack(F function) {
  using runtime::value::Value;
  return Value(Value::Function([function = std::move(function)](const std::vector<Value>& args) {
    if constexpr (std::invocable<const F&, const std::vector<Value>&>) {
      if constexpr (std::is_void_v<std::invoke_result_t<const F&, const std::vector<Value>&>>) {
        function(args);
        return Value();
      } else {
        return Value(function(args));
      }
    } else if constexpr (std::is_void_v<std::invoke_result_t<const F&>>) {
      function();
      return Value();
    } else {
      return Value(function());
    }
  }));
}

}  // namespace game_engine::callback

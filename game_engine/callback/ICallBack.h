#pragma once

#include <string>

#include "runtime/value/Value.h"

namespace game_engine::callback {

// Everything that takes callbacks by type: functions (function values, compared by identity)
// with an optional info value, locked ones surviving removal.
class ICallBack {
 public:
  virtual ~ICallBack() = default;

  virtual void addCB(const std::string& type, const runtime::value::Value& function,
                     const runtime::value::Value& info = {}, bool lock = false) = 0;
  // Without a function: every callback of the type.
  virtual void removeCB(const std::string& type, const runtime::value::Value& function = {}) = 0;
};

}  // namespace game_engine::callback

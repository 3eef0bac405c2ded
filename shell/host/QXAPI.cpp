/*
 * Serves calls, writes and reads from one table, in which a setter is simply a function stored
 * under "set_" plus the property's name. A write looks for that setter first, and only the
 * content's copy falls back to storing the value.
 */
#include "shell/host/QXAPI.h"

#include <stdexcept>

namespace shell::host {

QXAPI::Value QXAPI::call(const std::string& name, const std::vector<Value>& arguments) const {
  auto found = api_.find(name);
  if (found == api_.end() || !found->second.isFunction()) {
    throw std::runtime_error("qxapi." + name + " is not a function");
  }
  // A copy keeps the function alive should it replace its own entry.
  Value function = found->second;
  return function.call(arguments);
}

void QXAPI::set(const std::string& name, const Value& value) {
  // Writing "joypad" runs "set_joypad"; the value itself is not stored, so get("joypad") finds
  // only what was registered under that very name.
  auto setter = api_.find("set_" + name);
  if (setter != api_.end() && setter->second.isFunction()) {
    Value function = setter->second;
    function.call({value});
    return;
  }
  if (copy_ == Copy::HOST) throw std::runtime_error("qxapi." + name + " cannot be written");
  api_[name] = value;
}

QXAPI::Value QXAPI::get(const std::string& name) const {
  auto found = api_.find(name);
  return found == api_.end() ? Value() : found->second;
}

bool QXAPI::has(const std::string& name) const { return api_.contains(name); }

void QXAPI::addMethod(const std::string& name, const Value& func) {
  // The alias is resolved now: a text naming no entry stores an empty value, after which has() is
  // true but call() throws.
  api_[name] = func.isText() ? get(func.asText()) : func;
}

}  // namespace shell::host

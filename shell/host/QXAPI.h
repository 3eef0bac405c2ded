#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Object.h"
#include "runtime/value/Value.h"

namespace shell::host {

// The bridge object: every call, write, read and presence test by name goes through one table
// of functions and values. The host's copy is the one in effect; the game content carries a
// copy whose writes store a value when no "set_" function takes it.
class QXAPI : public runtime::value::Object {
 public:
  enum class Copy { HOST, CONTENT };
  using Value = runtime::value::Value;

  explicit QXAPI(Copy copy = Copy::HOST) : copy_(copy) {}

  Copy copy() const { return copy_; }

  // Calls the function under the name; std::runtime_error for a missing entry or a value.
  Value call(const std::string& name, const std::vector<Value>& arguments = {}) const;
  // Calls "set_" + name with the value; without one the host's copy throws std::runtime_error
  // and the content's copy stores the value under the name.
  void set(const std::string& name, const Value& value);
  // The entry under the name, or none.
  Value get(const std::string& name) const;
  bool has(const std::string& name) const;
  // Registers a function or value under the name; a text registers the entry that the table
  // holds under that text now (an alias that does not follow later changes).
  void addMethod(const std::string& name, const Value& func);

  std::string toText() const override { return "[object QXAPI]"; }

 private:
  Copy copy_;
  std::map<std::string, Value> api_;
};

}  // namespace shell::host

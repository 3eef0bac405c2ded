#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game_engine/callback/CallBackArray.h"

namespace game_engine::callback {

// Callback lists by type name. Only types that were added exist; callbacks for other types are
// ignored and calling them gives true.
class CallBackManager {
 public:
  using Value = runtime::value::Value;

  explicit CallBackManager(const std::vector<std::string>& types = {});

  // A type that exists keeps its list.
  void addTypes(const std::vector<std::string>& types);
  bool hasType(std::string_view type) const;

  void addCB(std::string_view type, const Value& function, const Value& info = {},
             bool lock = false);
  // With a function: removes it from the type's list. Without: empties the list unless it holds
  // a locked function. The type stays known either way.
  void removeCB(std::string_view type, const Value& function = {});

  bool call(std::string_view type, const std::vector<Value>& arguments = {});
  // The info and the filter count only when the info is given.
  bool callWithInfo(std::string_view type, const Value& info, const CallBackArray::Filter& filter,
                    const std::vector<Value>& arguments = {});

  // The type's list, or null for a type that does not exist.
  const CallBackArray* array(std::string_view type) const;

 private:
  CallBackArray* find(std::string_view type);

  std::map<std::string, CallBackArray, std::less<>> arrays_;
};

}  // namespace game_engine::callback

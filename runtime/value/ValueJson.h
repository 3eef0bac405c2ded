#pragma once

#include <nlohmann/json.hpp>

#include "runtime/value/Value.h"

namespace runtime::value {

// Converts between runtime values and JSON. Integers stay integers and numbers stay numbers;
// functions and object references have no JSON form and are refused, as is nesting deeper than
// Json::DEFAULT_MAX_DEPTH (which also stops a list that holds itself).
class ValueJson {
 public:
  // Throws std::invalid_argument naming the offending field. Numbers that are not finite
  // become null, the closest JSON has.
  static nlohmann::json toJson(const value::Value& value);
  // Recurses once per level: give it documents from Json::parse, whose depth is bounded.
  static value::Value fromJson(const nlohmann::json& json);
};

}  // namespace runtime::value

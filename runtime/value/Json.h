#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace runtime::value {

// JSON parsing with a bound on nesting: outside input cannot exhaust the stack of the code that
// walks the result. Failures throw JsonError with the position.
class Json {
 public:
  static constexpr int DEFAULT_MAX_DEPTH = 64;

  static nlohmann::json parse(std::string_view text, int maxDepth = DEFAULT_MAX_DEPTH);
};

}  // namespace runtime::value

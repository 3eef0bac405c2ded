#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"

namespace game_engine::error {

// Fills the markers of a message template, in order, with values.
class MarkerReplacer {
 public:
  // The marker is a regular-expression pattern; std::regex_error for a broken one.
  explicit MarkerReplacer(std::string_view marker = "%");

  // Each occurrence of the marker becomes the next value as text; occurrences after the values
  // run out stay as they are.
  std::string replace(std::string_view text,
                      const std::vector<runtime::value::Value>& values) const;

 private:
  std::regex marker_;
};

}  // namespace game_engine::error

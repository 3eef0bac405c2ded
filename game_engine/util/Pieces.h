#pragma once

#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace game_engine::util {

// The pieces of an engine message as one text: each piece as the runtime writes it (texts as
// they are, 1, 2.5, true), joined by single blanks.
class Pieces {
 public:
  Pieces() = delete;

  static std::string join(const std::vector<runtime::value::Value>& pieces);
  template <class... Args>
  static std::string join(const Args&... pieces) {
    return join(std::vector<runtime::value::Value>{runtime::value::Value(pieces)...});
  }
};

}  // namespace game_engine::util

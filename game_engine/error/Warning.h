#pragma once

#include <string>
#include <string_view>

#include "game_engine/util/Pieces.h"

namespace game_engine::error {

// The engine's non-fatal warnings, one trace line each.
class Warning {
 public:
  Warning() = delete;

  // "[source] Warning:" and the pieces, all joined by single blanks.
  template <class... Args>
  static void show(std::string_view source, const Args&... pieces) {
    write(source, util::Pieces::join(pieces...));
  }

 private:
  static void write(std::string_view source, const std::string& text);
};

}  // namespace game_engine::error

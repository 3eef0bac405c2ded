#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "resources/Console.h"

namespace game_engine {

// Collects the trace lines written while it lives.
class ConsoleLines {
 public:
  ConsoleLines() {
    resources::Console::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~ConsoleLines() { resources::Console::setSink({}); }
  ConsoleLines(const ConsoleLines&) = delete;
  ConsoleLines& operator=(const ConsoleLines&) = delete;

  std::vector<std::string> lines;
};

}  // namespace game_engine

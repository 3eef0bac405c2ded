#pragma once

#include "resources/Console.h"

// The readers write their diagnostics to the debug console; a fuzz run needs none of them.
inline bool quietConsole() {
  resources::Console::setSink([](std::string_view) {});
  return true;
}

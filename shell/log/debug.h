#pragma once

#include "resources/Console.h"
#include "shell/log/LogImpl.h"

namespace shell::log {

// A line to the debug console only.
template <class... Args>
void debug(const Args&... args) {
  resources::Console::write(LogImpl::line(args...));
}

}  // namespace shell::log

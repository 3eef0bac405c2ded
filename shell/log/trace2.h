#pragma once

#include "resources/Console.h"
#include "shell/log/LogImpl.h"

namespace shell::log {

// A line to the debug console and to the daily log file.
template <class... Args>
void trace2(const Args&... args) {
  std::string text = LogImpl::line(args...);
  resources::Console::write(text);
  LogImpl::log(text);
}

}  // namespace shell::log

#pragma once

#include <functional>

namespace runtime::events {

// Runs a callback of the program's code; an exception it throws is reported as an uncaught
// error and the caller goes on, so one failing handler never stops the frame loop.
void runGuarded(const std::function<void()>& call);

}  // namespace runtime::events

#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tests::runtime::system {

// Runs frames until the condition holds, for waits on a real peer (a server, a socket) whose
// answers come in real time; false once the bound of real time has passed. The short sleep
// between frames leaves the peer's threads the processor on small machines.
inline bool advanceUntil(const std::function<void()>& frame, const std::function<bool()>& condition,
                         std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < end) {
    frame();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace tests::runtime::system

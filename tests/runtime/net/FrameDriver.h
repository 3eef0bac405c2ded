#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "tests/runtime/system/advanceUntil.h"

namespace tests::runtime::net {

// A frame loop on the manual clock; frames pump the network. Waiting for a real peer is a loop of
// frames with a generous bound on real time.
class FrameDriver {
 public:
  FrameDriver() { loop_.makeCurrent(); }

  void frame() { loop_.advanceFrames(1); }
  // Frames until the condition holds; false after the bound.
  bool until(const std::function<bool()>& condition,
             std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    return tests::runtime::system::advanceUntil([this] { frame(); }, condition, bound);
  }
  std::uint64_t frames() const { return loop_.frameCount(); }

 private:
  ::runtime::system::Clock clock_{::runtime::system::Clock::Kind::MANUAL};
  ::runtime::system::FrameLoop loop_{clock_};
};

}  // namespace tests::runtime::net

#pragma once

#include <cstdint>
#include <optional>

namespace runtime::system {

class Player;

// What the driver needs of a host: its player and a way to let time pass. A headless host
// moves its manual clock; a window host plays in real time for as long.
class Host {
 public:
  virtual ~Host() = default;

  virtual Player& player() = 0;
  virtual void advanceFrames(std::uint64_t frames) = 0;
  virtual void advanceMs(double ms) = 0;
  // The exit code once the program asked to end (NativeApplication exit, a closed window).
  virtual std::optional<int> exitCode() const = 0;
};

}  // namespace runtime::system

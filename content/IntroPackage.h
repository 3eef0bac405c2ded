#pragma once

#include <cstdint>
#include <span>

namespace content {

// The intro module's package, embedded in the executable by the build.
class IntroPackage {
 public:
  IntroPackage() = delete;
  static std::span<const std::uint8_t> bytes();
};

}  // namespace content

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/module/Library.h"

namespace runtime::module {

// Reads library.json into symbol definitions and checks that they hold together: every symbol a
// clip places exists and is a display symbol, the root exists, no clip contains itself.
class LibraryReader {
 public:
  static constexpr const char* ENTRY = "library.json";

  struct Limits {
    int maxDepth = 64;
    std::size_t maxSymbols = 10000;
    int maxFrames = 100000;
    std::size_t maxLayers = 1000;
    std::size_t maxSpans = 100000;
    // Clips inside clips: instances are built recursively, so the depth is bounded.
    int maxNesting = 64;
  };

  // Throws PackageError naming the package and library.json, with the path of the fault.
  static Library read(const std::string& package, std::string_view json, const Limits& limits);
  static Library read(const std::string& package, std::string_view json);
};

}  // namespace runtime::module

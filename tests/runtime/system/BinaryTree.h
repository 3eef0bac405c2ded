#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tests {

// The build tree the tests read built files from and write their output into:
// PLUMERINA_BINARY_DIR, which the test runner sets. Without it a test would write into whatever
// folder it was started from, so it fails instead.
inline std::filesystem::path binaryTree() {
  if (const char* set = std::getenv("PLUMERINA_BINARY_DIR"); set && *set) return set;
  throw std::runtime_error(
      "PLUMERINA_BINARY_DIR is not set: run the tests through ctest, or set it to the build "
      "folder");
}

}  // namespace tests

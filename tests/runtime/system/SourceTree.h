#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tests {

// The source tree the tests read committed files from: PLUMERINA_SOURCE_DIR (the test runner
// sets it), else the nearest folder above the test program that holds the content, so that a
// test program run by hand from a build folder inside the tree finds it too.
inline std::filesystem::path sourceTree() {
  if (const char* set = std::getenv("PLUMERINA_SOURCE_DIR")) return set;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  for (std::filesystem::path folder = program.parent_path(); !error && !folder.empty();
       folder = folder.parent_path()) {
    if (std::filesystem::exists(folder / "content" / "app.xml")) return folder;
    if (folder == folder.root_path()) break;
  }
  throw std::runtime_error(
      "cannot find the source tree above the test program: set PLUMERINA_SOURCE_DIR to it");
}

}  // namespace tests

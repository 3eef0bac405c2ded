#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/driver/DriverCommand.h"

namespace runtime::driver {

// A driver script: one command a line, "#" starts a comment. Parsing checks every line first,
// so a typo on the last line fails the run before it starts, naming the file and line.
class DriverScript {
 public:
  // Far more than any script needs; a longer file (or an endless one) is refused.
  static constexpr std::size_t MAX_BYTES = 1u << 20;

  static DriverScript parse(std::string_view text, std::string fileName);
  // Reads a plain file of at most MAX_BYTES; anything else throws DriverError.
  static DriverScript load(const std::filesystem::path& file);

  const std::string& fileName() const { return fileName_; }
  const std::vector<DriverCommand>& commands() const { return commands_; }
  // "FILE:LINE: COMMAND: " for messages about a command.
  std::string where(const DriverCommand& command) const;

 private:
  std::string fileName_;
  std::vector<DriverCommand> commands_;
};

}  // namespace runtime::driver

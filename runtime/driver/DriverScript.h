#pragma once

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
  static DriverScript parse(std::string_view text, std::string fileName);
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

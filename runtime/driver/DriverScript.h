#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/driver/DriverCommand.h"

namespace runtime::driver {

// A driver script: one command a line, "#" starts a comment. Parsing checks every line first,
// so a typo on the last line fails the run before it starts, naming the file and line. The
// script keeps only its text and where its commands are, a few bytes a line; each command is
// read again from its line when it runs.
class DriverScript {
 public:
  // Far more than any script needs; a longer file (or an endless one) is refused.
  static constexpr std::size_t MAX_BYTES = 1u << 20;

  static DriverScript parse(std::string_view text, std::string fileName);
  // Reads a plain file of at most MAX_BYTES; anything else throws DriverError.
  static DriverScript load(const std::filesystem::path& file);

  const std::string& fileName() const { return fileName_; }
  std::size_t size() const { return commands_.size(); }
  // The command at that index, in the order of the file.
  DriverCommand command(std::size_t index) const;
  // "FILE:LINE: COMMAND: " for messages about a command; a long command is cut short.
  std::string where(const DriverCommand& command) const;

 private:
  struct Place {
    std::uint32_t line;
    std::uint32_t offset;
    std::uint32_t length;
  };

  std::string fileName_;
  std::string text_;
  std::vector<Place> commands_;
};

}  // namespace runtime::driver

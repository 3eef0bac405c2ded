#pragma once

#include <functional>
#include <string_view>

namespace resources {

// The debug console: diagnostic lines of the kit and the text formats. Lines go to the standard
// output unless a sink takes them (tests capture them, a host may redirect them).
class Console {
 public:
  using Sink = std::function<void(std::string_view line)>;

  Console() = delete;

  static void write(std::string_view line);
  // An empty sink restores the standard output.
  static void setSink(Sink sink);
};

}  // namespace resources

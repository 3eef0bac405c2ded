#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace runtime::system {

// Problems the person running the program must hear of (a file that cannot be read or written,
// storage that cannot be used): each is said once on stderr, however often it happens, and
// handed to the recorder when one is set (the shell's log file).
class Diagnostics {
 public:
  using Recorder = std::function<void(const std::string& line)>;

  Diagnostics() = delete;

  // Writes "<program>: <line>" to stderr unless the same line was said before in this run.
  static void report(std::string_view line);
  // An empty recorder stops the recording.
  static void setRecorder(Recorder recorder);
  // Forgets what was said (a new run, a test).
  static void reset();
};

}  // namespace runtime::system

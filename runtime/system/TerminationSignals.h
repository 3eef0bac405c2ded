#pragma once

#include <optional>

namespace runtime::system {

// SIGTERM and SIGINT end a run in order: the handler only notes the signal; the hosts finish the
// frame in progress, the program writes what the run has made, and it exits with the
// conventional code, 128 + the signal's number.
class TerminationSignals {
 public:
  TerminationSignals() = delete;

  // Installs the handlers (before SDL starts, which then leaves them alone) and unblocks both
  // signals.
  static void install();
  // 128 + the signal once one has arrived.
  static std::optional<int> exitCode();
  // Readable once a signal has arrived, for waits outside the frame loop; -1 before install().
  static int wakeDescriptor();
  // Forgets an arrived signal (a test).
  static void reset();
};

}  // namespace runtime::system

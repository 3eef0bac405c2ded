#include "runtime/system/TerminationSignals.h"

#include <signal.h>

namespace runtime::system {

namespace {

volatile sig_atomic_t arrived = 0;

void note(int signal) { arrived = signal; }

}  // namespace

void TerminationSignals::install() {
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls go on: the run ends between frames, not inside a write.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A parent may start the program with them blocked; one already sent arrives now.
  sigset_t taken;
  sigemptyset(&taken);
  sigaddset(&taken, SIGTERM);
  sigaddset(&taken, SIGINT);
  sigprocmask(SIG_UNBLOCK, &taken, nullptr);
}

std::optional<int> TerminationSignals::exitCode() {
  const int signal = arrived;
  if (signal == 0) return std::nullopt;
  return 128 + signal;
}

void TerminationSignals::reset() { arrived = 0; }

}  // namespace runtime::system

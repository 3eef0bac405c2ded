#include "runtime/system/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace runtime::system {

namespace {

volatile sig_atomic_t arrived = 0;
// The pipe a handler writes one byte into: its read end wakes whoever waits outside the loop.
int wake[2] = {-1, -1};

void note(int signal) {
  const int savedErrno = errno;
  arrived = signal;
  if (wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wake[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void TerminationSignals::install() {
  if (wake[0] < 0 && pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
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

int TerminationSignals::wakeDescriptor() { return wake[0]; }

void TerminationSignals::reset() {
  arrived = 0;
  char drained[64];
  while (wake[0] >= 0 && read(wake[0], drained, sizeof(drained)) > 0) {
  }
}

}  // namespace runtime::system

/*
 * Kills the child processes started during the guard's lifetime once a termination signal has been
 * noted. The constructor records the children that already exist and starts a thread, which sleeps
 * until the signal descriptor or the guard's own stop pipe becomes readable. The destructor writes
 * to that pipe and joins the thread before closing it.
 */
#include "runtime/system/MessageBoxGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/system/TerminationSignals.h"

namespace runtime::system {

namespace {

// The parent's id from /proc/PID/stat: the fourth field, after the name in parentheses (which
// may itself hold blanks and parentheses).
std::optional<pid_t> parentOf(const std::filesystem::path& stat) {
  std::ifstream in(stat);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // In "42 (a) b) S 7 1" the last ")" ends the name, the state S stands two places on, and the
  // blank after it leads to the parent, 7.
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 4 >= line.size()) return std::nullopt;
  const std::size_t start = line.find(' ', nameEnd + 2);
  if (start == std::string::npos) return std::nullopt;
  pid_t parent = 0;
  const char* first = line.data() + start + 1;
  const auto [end, error] = std::from_chars(first, line.data() + line.size(), parent);
  if (error != std::errc() || end == first) return std::nullopt;
  return parent;
}

}  // namespace

std::vector<pid_t> MessageBoxGuard::children() {
  std::vector<pid_t> found;
  const pid_t self = getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    pid_t pid = 0;
    const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be a number, which passes over entries such as "self".
    if (failed != std::errc() || end != name.data() + name.size()) continue;
    // A process that ended meanwhile yields no parent, which compares unequal to self.
    if (parentOf(entry.path() / "stat") == self) found.push_back(pid);
  }
  // watch searches the recorded list with binary_search, which needs it sorted.
  std::sort(found.begin(), found.end());
  return found;
}

MessageBoxGuard::MessageBoxGuard() : before_(children()) {
  if (TerminationSignals::wakeDescriptor() < 0 || pipe2(stop_, O_CLOEXEC) != 0) return;
  watcher_ = std::thread([this] { watch(); });
}

MessageBoxGuard::~MessageBoxGuard() {
  if (watcher_.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(stop_[1], &byte, 1);
    watcher_.join();
  }
  for (int fd : stop_) {
    if (fd >= 0) close(fd);
  }
}

void MessageBoxGuard::watch() {
  pollfd waits[2] = {{TerminationSignals::wakeDescriptor(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
  while (true) {
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested first, so when both descriptors are ready the end of the guard wins and no child is
    // killed.
    if (waits[1].revents != 0) return;
    if (TerminationSignals::exitCode()) break;
    // A byte of a signal already forgotten: wait on.
    char drained[64];
    while (read(waits[0].fd, drained, sizeof(drained)) > 0) {
    }
  }
  // With 10 and 12 recorded at the start and 10, 12 and 15 found now, only 15 is killed.
  for (const pid_t child : children()) {
    if (!std::binary_search(before_.begin(), before_.end(), child)) kill(child, SIGKILL);
  }
}

}  // namespace runtime::system

#pragma once

#include <sys/types.h>

#include <thread>
#include <vector>

namespace runtime::system {

// SDL shows a message box from a child process that it waits for outside the frame loop: a
// termination signal meanwhile would wait with it, and the child would outlive the program.
// While a guard lives, a thread of its own waits for such a signal and then ends the child
// processes that appeared since the guard was made, so that SDL returns and the run ends as it
// does elsewhere.
class MessageBoxGuard {
 public:
  MessageBoxGuard();
  ~MessageBoxGuard();
  MessageBoxGuard(const MessageBoxGuard&) = delete;
  MessageBoxGuard& operator=(const MessageBoxGuard&) = delete;

 private:
  // The processes whose parent is this one, from /proc.
  static std::vector<pid_t> children();
  void watch();

  std::vector<pid_t> before_;
  int stop_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace runtime::system

#pragma once

#include <unistd.h>

#include "tests/runtime/net/LoopbackListener.h"

namespace tests::runtime::net {

// A loopback listener that never accepts, with its one-place queue already taken: the kernel
// drops further connection attempts, so they hang until the client's own time-out.
class BacklogListener {
 public:
  BacklogListener() : listener_(0), filler_(listener_.connectClient()) {}
  ~BacklogListener() { ::close(filler_); }
  BacklogListener(const BacklogListener&) = delete;
  BacklogListener& operator=(const BacklogListener&) = delete;

  int port() const { return listener_.port(); }

 private:
  LoopbackListener listener_;
  int filler_;
};

}  // namespace tests::runtime::net

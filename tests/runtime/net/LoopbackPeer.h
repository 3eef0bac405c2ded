#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/runtime/net/LoopbackListener.h"

namespace tests::runtime::net {

// A loopback listener on a free port; the test plays the peer.
class LoopbackPeer {
 public:
  LoopbackPeer() : listener_(4) {}
  ~LoopbackPeer() {
    if (connection_ >= 0) ::close(connection_);
  }

  int port() const { return listener_.port(); }
  // Whether a client knocks within the wait.
  bool connectionWaiting(int waitMs) const {
    pollfd entry{listener_.fd(), POLLIN, 0};
    return ::poll(&entry, 1, waitMs) > 0;
  }
  // The client has connected by now, so accept() does not wait.
  void accept() { connection_ = ::accept(listener_.fd(), nullptr, nullptr); }
  void send(const std::string& bytes) {
    ASSERT_EQ(::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Whatever arrives within the wait.
  std::string receive(int waitMs) {
    std::string bytes;
    pollfd entry{connection_, POLLIN, 0};
    while (::poll(&entry, 1, waitMs) > 0) {
      char buffer[4096];
      const ssize_t count = ::recv(connection_, buffer, sizeof(buffer), 0);
      if (count <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(count));
      waitMs = 50;
    }
    return bytes;
  }
  // Whether the client ends the connection within the wait.
  bool hungUpOn(int waitMs) {
    pollfd entry{connection_, POLLIN, 0};
    char byte = 0;
    return ::poll(&entry, 1, waitMs) > 0 && ::recv(connection_, &byte, 1, MSG_PEEK) == 0;
  }
  void hangUp() {
    ::close(connection_);
    connection_ = -1;
  }

 private:
  LoopbackListener listener_;
  int connection_ = -1;
};

}  // namespace tests::runtime::net

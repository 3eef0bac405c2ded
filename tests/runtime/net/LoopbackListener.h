#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tests::runtime::net {

// A listening socket on a free loopback port, closed with the object.
class LoopbackListener {
 public:
  explicit LoopbackListener(int backlog) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address_);
    // Binding to port 0 asks for a free port; getsockname() then writes the chosen one back into
    // address_.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address_), length) != 0 ||
        ::listen(fd_, backlog) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length) != 0) {
      // The destructor does not run when a constructor throws, so the descriptor is closed here.
      if (fd_ >= 0) ::close(fd_);
      throw std::runtime_error("cannot listen");
    }
  }
  ~LoopbackListener() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int fd() const { return fd_; }
  int port() const { return ntohs(address_.sin_port); }
  // Connects a new client socket to the listener; the caller closes it.
  int connectClient() const {
    // The kernel completes the connection from the listener's queue, so this needs no accept()
    // first.
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0 ||
        ::connect(client, reinterpret_cast<const sockaddr*>(&address_), sizeof(address_)) != 0) {
      if (client >= 0) ::close(client);
      throw std::runtime_error("cannot connect");
    }
    return client;
  }

 private:
  int fd_ = -1;
  sockaddr_in address_{};
};

}  // namespace tests::runtime::net

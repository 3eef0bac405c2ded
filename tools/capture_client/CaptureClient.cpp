#include "tools/capture_client/CaptureClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "kit/services/ServerMgr.h"

namespace tools::capture_client {

using kit::services::CaptureFrameParser;

CaptureClient::CaptureClient(int port) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("cannot make a socket");
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof(address);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 1) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1 port " + std::to_string(port));
  }
  port_ = ntohs(address.sin_port);
  parser_ = std::make_unique<CaptureFrameParser>(
      [this](std::uint16_t opcode, runtime::value::ByteArray& body) {
        if (opcode != CaptureFrameParser::PHOTO || arrived_) return;
        const auto appId = CaptureFrameParser::leadingString(body);
        if (!appId) throw std::runtime_error("a photo frame without an app id");
        arrived_ = Photo{*appId, body.readBytes(body.bytesAvailable())};
      },
      MAX_PHOTO_LENGTH);
}

CaptureClient::~CaptureClient() {
  if (connection_ >= 0) ::close(connection_);
  ::close(listener_);
}

bool CaptureClient::await(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
  }
}

void CaptureClient::accept(Clock::time_point deadline) {
  if (!await(listener_, POLLIN, deadline))
    throw std::runtime_error("timed out waiting for the app");
  connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection_ < 0) throw std::runtime_error("accept failed");
}

void CaptureClient::receive() {
  std::uint8_t buffer[64 * 1024];
  const ssize_t count = ::recv(connection_, buffer, sizeof(buffer), 0);
  if (count == 0) throw std::runtime_error("the app closed the link");
  if (count < 0) {
    if (errno == EINTR) return;
    throw std::runtime_error("reading from the app failed");
  }
  if (!parser_->feed(std::span(buffer, static_cast<std::size_t>(count)))) {
    throw std::runtime_error("the app sent a frame over the size bound");
  }
}

CaptureClient::Photo CaptureClient::askForPhoto(Clock::time_point deadline) {
  runtime::value::ByteArray command;
  command.writeUTF(kit::services::ServerMgr::PHOTO_COMMAND);
  const auto frame = CaptureFrameParser::frame(CaptureFrameParser::COMMAND, command.view());
  if (::send(connection_, frame.data(), frame.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(frame.size())) {
    throw std::runtime_error("cannot send the photo command");
  }
  arrived_.reset();
  while (!arrived_) {
    if (!await(connection_, POLLIN, deadline)) {
      throw std::runtime_error("timed out waiting for the app's photo");
    }
    receive();
  }
  return *arrived_;
}

void CaptureClient::pause(Clock::time_point until) {
  while (await(connection_, POLLIN, until)) receive();
}

}  // namespace tools::capture_client

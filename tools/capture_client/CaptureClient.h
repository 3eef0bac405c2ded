#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tools::capture_client {

// The tool's end of the debug capture link: listens on a loopback port, waits for the app to
// connect, asks it for a photo and reads the reply. Throws std::runtime_error with the reason
// when a step fails or the time is up.
class CaptureClient {
 public:
  struct Photo {
    std::string appId;
    std::vector<std::uint8_t> png;
  };

  // A photo frame carries a whole screenshot: far more than a command, still bounded.
  static constexpr std::uint32_t MAX_PHOTO_LENGTH = 64u << 20;

  // Listens on 127.0.0.1 at the port; 0 takes a free one.
  explicit CaptureClient(int port);
  ~CaptureClient();
  CaptureClient(const CaptureClient&) = delete;
  CaptureClient& operator=(const CaptureClient&) = delete;

  int port() const { return port_; }
  // Waits for the app, sends the "photo" command and returns the first photo frame's content.
  Photo takePhoto(std::chrono::milliseconds timeout);

 private:
  // Waits until the descriptor is ready for `events` or the deadline passes.
  static void await(int fd, short events, std::chrono::steady_clock::time_point deadline);

  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
};

}  // namespace tools::capture_client

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/services/CaptureFrameParser.h"

namespace tools::capture_client {

// The tool's end of the debug capture link: listens on a loopback port, waits for the app to
// connect, asks it for photos and reads the replies. Throws std::runtime_error with the reason
// when a step fails or the time is up.
class CaptureClient {
 public:
  using Clock = std::chrono::steady_clock;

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
  // Waits for the app to connect.
  void accept(Clock::time_point deadline);
  // Sends the "photo" command and returns the next photo frame's content.
  Photo askForPhoto(Clock::time_point deadline);
  // Waits on the link until `until` (a closed link ends the wait with an error).
  void pause(Clock::time_point until);

 private:
  // Waits until the descriptor is ready for `events` or the deadline passes; false at the
  // deadline.
  static bool await(int fd, short events, Clock::time_point deadline);
  // Reads what has arrived into the parser.
  void receive();

  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  std::optional<Photo> arrived_;
  std::unique_ptr<kit::services::CaptureFrameParser> parser_;
};

}  // namespace tools::capture_client

#pragma once

#include <memory>
#include <string>

#include "kit/services/CaptureFrameParser.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Listener.h"
#include "runtime/value/ByteArray.h"

namespace runtime::net {
class Socket;
}

namespace kit::services {

// The app's end of the debug capture link: one TCP connection to a capture tool listening on
// the loopback address. The tool sends commands ("photo" raises ServerEvent::PHOTO), the app
// sends photos back. One connection per run: after an I/O error or once the tool has closed
// it, photos are dropped until the app restarts.
class ServerMgr : public runtime::events::EventDispatcher {
 public:
  static constexpr int DEFAULT_PORT = 52001;
  static constexpr const char* TOOL_HOST = "localhost";
  static constexpr const char* PHOTO_COMMAND = "photo";

  ServerMgr(const ServerMgr&) = delete;
  ServerMgr& operator=(const ServerMgr&) = delete;
  ~ServerMgr() override;

  // The single link, made and started towards the tool on the first call.
  static std::shared_ptr<ServerMgr> getInstance();
  // Where the tool listens (DEFAULT_PORT unless a run names another).
  static void setPort(int port);
  static int port();

  // Connects to the tool at `ip` unless a connection was made before. Only loopback addresses
  // are taken: the link carries screenshots and must not leave the device.
  void start(const std::string& ip);
  // Sends a photo frame with the body; "length of body:" and its length go to the log.
  void save(const runtime::value::ByteArray& bytes);
  // Writes and flushes the bytes; without a live connection they are dropped.
  void sendData(std::span<const std::uint8_t> bytes);

  bool connected() const;
  CaptureFrameParser::State parserState() const { return parser_.state(); }

  static bool isLoopback(const std::string& host);

 private:
  struct Attempt;

  ServerMgr();
  void onConnect(const std::shared_ptr<runtime::net::Socket>& socket);
  void onData();
  void handleFrame(std::uint16_t opcode, runtime::value::ByteArray& body);

  std::shared_ptr<runtime::net::Socket> socket_;
  std::shared_ptr<Attempt> attempt_;
  CaptureFrameParser parser_;
};

}  // namespace kit::services

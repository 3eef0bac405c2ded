/*
 * Runs the app's side of a socket link to a capture tool on the same device. The first request for
 * the instance starts one connection attempt, whose connect handler adopts the socket. Arriving
 * bytes then pass through the frame parser, which hands whole frames back to be raised as events,
 * while photos are framed and written to the same socket. An adopted socket is never replaced, so
 * a later start does nothing. Another port has to be set before the instance is first requested.
 */
#include "kit/services/ServerMgr.h"

#include <utility>
#include <vector>

#include "kit/services/ServerEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/net/Socket.h"
#include "runtime/services/ServicesContext.h"
#include "shell/log/debug.h"
#include "shell/log/trace2.h"

namespace kit::services {

using runtime::events::Event;
using runtime::events::Listener;
using runtime::events::ListenerRef;

namespace {

struct Statics {
  std::shared_ptr<ServerMgr> instance;
  int port = ServerMgr::DEFAULT_PORT;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

}  // namespace

// One connection attempt: its socket and the handlers it was given, so that a failed attempt
// can drop them all.
struct ServerMgr::Attempt {
  std::shared_ptr<runtime::net::Socket> socket = std::make_shared<runtime::net::Socket>();
  std::vector<std::pair<const char*, ListenerRef>> handlers;

  void drop() {
    for (const auto& [type, listener] : handlers) socket->removeEventListener(type, listener);
    handlers.clear();
  }
};

ServerMgr::ServerMgr()
    : parser_([this](std::uint16_t opcode, runtime::value::ByteArray& body) {
        handleFrame(opcode, body);
      }) {}

ServerMgr::~ServerMgr() {
  // The handlers come off first, so closing the socket calls none of them.
  if (attempt_) attempt_->drop();
  if (socket_) socket_->close();
}

std::shared_ptr<ServerMgr> ServerMgr::getInstance() {
  auto& instance = statics().instance;
  if (!instance) {
    // The instance is stored before start() runs, because shared_from_this() there needs an owning
    // shared pointer.
    instance.reset(new ServerMgr());
    instance->start(TOOL_HOST);
  }
  return instance;
}

void ServerMgr::setPort(int port) { statics().port = port; }
int ServerMgr::port() { return statics().port; }

bool ServerMgr::isLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

void ServerMgr::start(const std::string& ip) {
  if (socket_) return;
  if (!isLoopback(ip)) {
    shell::log::debug("[ServerMgr] the capture link connects to this device only, not to", ip);
    return;
  }
  // A pending attempt loses its handlers, so a late connect of its socket can no longer reach
  // onConnect().
  if (attempt_) attempt_->drop();
  auto attempt = std::make_shared<Attempt>();
  attempt_ = attempt;
  const auto self = std::static_pointer_cast<ServerMgr>(shared_from_this());
  const auto bound = [&self](auto handler) { return Listener::bind(self, std::move(handler)); };
  // Held weakly, because the socket holds the handler and a strong pointer back would keep both
  // alive.
  std::weak_ptr<runtime::net::Socket> socket = attempt->socket;
  attempt->handlers = {
      {Event::CONNECT, bound([socket](ServerMgr& link, Event&) {
         if (auto connected = socket.lock()) link.onConnect(connected);
       })},
      {runtime::events::IOErrorEvent::IO_ERROR, bound([](ServerMgr& link, Event&) {
         // Only the attempt is forgotten, not socket_, so start() can try again only if no
         // connection had been made.
         if (link.attempt_) link.attempt_->drop();
         link.attempt_ = nullptr;
       })},
      {runtime::events::SecurityErrorEvent::SECURITY_ERROR, bound([](ServerMgr&, Event&) {})},
      {runtime::events::ProgressEvent::SOCKET_DATA,
       bound([](ServerMgr& link, Event&) { link.onData(); })},
      {Event::CLOSE, bound([](ServerMgr&, Event&) {})},
  };
  for (const auto& [type, listener] : attempt->handlers) {
    attempt->socket->addEventListener(type, listener);
  }
  attempt->socket->connect(ip, port());
}

void ServerMgr::onConnect(const std::shared_ptr<runtime::net::Socket>& socket) {
  if (socket_) {
    socket->close();
    return;
  }
  socket_ = socket;
}

// socket_ stays set after a close, so the socket itself is asked as well.
bool ServerMgr::connected() const { return socket_ && socket_->connected(); }

void ServerMgr::onData() {
  if (!socket_ || parser_.overflowed()) return;
  runtime::value::ByteArray arrived;
  socket_->readBytes(arrived);
  if (!parser_.feed(arrived.view())) {
    // A command is a few bytes: a peer that declares more is not a capture tool.
    shell::log::debug("[ServerMgr] a frame longer than", CaptureFrameParser::MAX_COMMAND_LENGTH,
                      "bytes; the capture link is closed");
    socket_->close();
  }
}

void ServerMgr::handleFrame(std::uint16_t opcode, runtime::value::ByteArray& body) {
  if (opcode != CaptureFrameParser::COMMAND) return;
  // A string that runs past the body gives an empty optional, which also differs from the command
  // and ends here.
  if (CaptureFrameParser::leadingString(body) != PHOTO_COMMAND) return;
  shell::log::trace2("take a photo");
  ServerEvent event(ServerEvent::PHOTO);
  dispatchEvent(event);
}

void ServerMgr::save(const runtime::value::ByteArray& bytes) {
  // A 1000-byte photo goes out as 1006 bytes: 2 of opcode, 4 of length, then the body. The log
  // line below is written even if nothing was sent.
  sendData(CaptureFrameParser::frame(CaptureFrameParser::PHOTO, bytes.view()));
  shell::log::trace2("length of body:", bytes.length());
}

void ServerMgr::sendData(std::span<const std::uint8_t> bytes) {
  if (!connected()) return;
  socket_->writeBytes(bytes);
  socket_->flush();
}

}  // namespace kit::services

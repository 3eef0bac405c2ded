#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/NetworkPump.h"
#include "runtime/value/ByteArray.h"

namespace runtime::net {

// A TCP client connection that never blocks: name lookup, connecting, reading and writing advance
// when the network pump runs, once the system reports the socket ready, and events come from
// there. Events: "connect"; "socketData" (a
// ProgressEvent whose bytesLoaded is the count that arrived); "close" when the peer ends the
// connection (not after close()); "ioError" (refused, unreachable, unknown host, time-out);
// "securityError" (a port outside 1-65535). Reads take arrived bytes in order and throw
// std::out_of_range, consuming nothing, when fewer are there; writes collect bytes that flush()
// sends. A socket with a connection or attempt keeps itself alive until it ends.
class Socket : public events::EventDispatcher, private NetworkPump::Client {
 public:
  static constexpr int IO_ERROR_ID = 2031;
  static constexpr int SECURITY_ERROR_ID = 2048;

  Socket();
  ~Socket() override;

  // Ends any connection first. The time-out for connecting is timeout().
  void connect(const std::string& host, int port);
  // Closes the connection; unread and unsent bytes are dropped. No event follows.
  void close();
  bool connected() const { return state_ == State::CONNECTED; }

  // Milliseconds allowed for connecting; NetSettings' connect time-out by default.
  int timeout() const { return timeoutMs_; }
  void setTimeout(int ms) { timeoutMs_ = ms; }

  value::Endian endian() const { return input_.endian(); }
  void setEndian(value::Endian endian);

  std::size_t bytesAvailable() const { return input_.bytesAvailable(); }
  std::int8_t readByte() { return input_.readByte(); }
  std::uint8_t readUnsignedByte() { return input_.readUnsignedByte(); }
  std::int16_t readShort() { return input_.readShort(); }
  std::uint16_t readUnsignedShort() { return input_.readUnsignedShort(); }
  std::int32_t readInt() { return input_.readInt(); }
  std::uint32_t readUnsignedInt() { return input_.readUnsignedInt(); }
  std::string readUTF() { return input_.readUTF(); }
  std::string readUTFBytes(std::size_t count) { return input_.readUTFBytes(count); }
  // `count` bytes (all available when 0) into `target` at `offset`.
  void readBytes(value::ByteArray& target, std::size_t offset = 0, std::size_t count = 0);

  // Writes throw std::logic_error when the socket is not connected.
  void writeByte(int value);
  void writeShort(int value);
  void writeInt(std::int32_t value);
  void writeUnsignedInt(std::uint32_t value);
  void writeUTF(std::string_view text);
  void writeUTFBytes(std::string_view text);
  void writeBytes(std::span<const std::uint8_t> bytes);
  void writeBytes(const value::ByteArray& source, std::size_t offset = 0, std::size_t count = 0);
  // Sends what was written; what the connection cannot take now goes on the next pumps.
  void flush();

 private:
  enum class State { IDLE, FAILING, RESOLVING, CONNECTING, CONNECTED };
  struct Lookup;

  void pumpStep() override;
  void stepResolving();
  void stepConnecting();
  void stepConnected();
  // Starts connecting to the next looked-up address; false when none is left.
  bool connectNext();
  void sendPending();
  void compactInput();
  void requireConnected() const;
  void closeDescriptor();
  // Has the pump watch the descriptor, for writing too when `writing`; false when it cannot.
  bool watchFor(bool writing);
  // Each ends the connection, then delivers its event.
  void failIo(std::string text);
  void failSecurity(std::string text);
  void endByPeer();

  State state_ = State::IDLE;
  std::string host_;
  int port_ = 0;
  int timeoutMs_;
  std::chrono::steady_clock::time_point deadline_;
  std::shared_ptr<Lookup> lookup_;
  std::size_t nextAddress_ = 0;
  int fd_ = -1;
  bool watchingWrites_ = false;
  std::string failText_;
  bool failSecurity_ = false;
  value::ByteArray input_;
  value::ByteArray output_;
  std::vector<std::uint8_t> unsent_;
  std::shared_ptr<Socket> keepAlive_;
  std::uint64_t generation_ = 0;
};

}  // namespace runtime::net

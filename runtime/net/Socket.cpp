/*
 * Runs a TCP connection as a state machine that pumpStep() advances: RESOLVING, CONNECTING,
 * CONNECTED, with FAILING for an error that the next step must report. Written bytes gather in
 * output_, move to unsent_ on flush() and leave through sendPending(); arriving bytes are appended
 * to input_, where the read methods take them. A listener may close or reconnect the socket during
 * an event, so the steps compare generation_, which close() raises, before they go on. While
 * active, a shared socket holds itself through keepAlive_.
 */
#include "runtime/net/Socket.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "runtime/events/Event.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/net/NetSettings.h"

namespace runtime::net {

namespace {

// Size of the buffer that stepConnected() keeps on the stack, and so the most one recv() call
// takes.
constexpr std::size_t READ_CHUNK = 64 * 1024;
// Bounds the bytes one step takes in, so a flood cannot hold the frame.
constexpr std::size_t MAX_READ_PER_STEP = 1024 * 1024;
constexpr std::size_t COMPACT_AFTER = 64 * 1024;

}  // namespace

// A name lookup runs on its own thread (the system resolver blocks); the socket polls it. The
// socket may be gone before the lookup ends, so both share the record.
struct Socket::Lookup {
  // A copy of one resolver result, since the resolver's own list is freed before resolve()
  // returns. sockaddr_storage has room for IPv4 and IPv6 alike.
  struct Address {
    sockaddr_storage address;
    socklen_t length;
    int family;
  };

  // Guards the fields below while the lookup thread may write them. Once done is true they no
  // longer change, so connectNext() reads the addresses without it.
  std::mutex mutex;
  bool done = false;
  std::string error;
  std::vector<Address> addresses;

  // False when the host is not a numeric address (AI_NUMERICHOST) or cannot be found.
  bool resolve(const std::string& host, int port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver could list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    // Runs before the lock is taken: a slow lookup must not block the frame's thread when it polls
    // done.
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    const std::lock_guard lock(mutex);
    // done stays false here, so that connect() can follow a failed numeric try with a real lookup;
    // the lookup thread sets done itself.
    if (status != 0) {
      error = gai_strerror(status);
      return false;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
      Address address{};
      std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
      address.length = entry->ai_addrlen;
      address.family = entry->ai_family;
      addresses.push_back(address);
    }
    freeaddrinfo(found);
    done = true;
    return true;
  }
};

// The default is read once, here; later changes to the settings do not reach this socket.
Socket::Socket() : timeoutMs_(NetSettings::current().connectTimeoutMs) {}

// Sends no event. The pump holds a raw pointer to the socket, so it has to be removed here.
Socket::~Socket() {
  closeDescriptor();
  NetworkPump::instance().remove(this);
}

void Socket::setEndian(value::Endian endian) {
  input_.setEndian(endian);
  output_.setEndian(endian);
}

void Socket::connect(const std::string& host, int port) {
  close();
  host_ = host;
  port_ = port;
  // One deadline covers the lookup and all addresses together: with a time-out of 10000 ms, a
  // lookup of 4000 ms leaves 6000 ms for connecting.
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  // Null when no shared_ptr owns the socket; its owner must then keep it alive.
  keepAlive_ = std::dynamic_pointer_cast<Socket>(weak_from_this().lock());
  NetworkPump::instance().add(this);
  if (port < 1 || port > 65535) {
    // Recorded rather than reported, so the event comes from the next pump step and not from
    // inside connect().
    state_ = State::FAILING;
    failSecurity_ = true;
    failText_ = "port " + std::to_string(port) + " is outside 1-65535";
    return;
  }
  lookup_ = std::make_shared<Lookup>();
  state_ = State::RESOLVING;
  // A numeric address needs no name service, so it is resolved here without a thread, and the next
  // step starts connecting.
  if (lookup_->resolve(host, port, AI_NUMERICHOST)) return;
  lookup_->error.clear();
  // The thread gets its own reference to the record and copies of the arguments, never the socket,
  // which may be closed or destroyed while the lookup still blocks.
  std::thread([lookup = lookup_, host, port] {
    if (!lookup->resolve(host, port, 0)) {
      const std::lock_guard lock(lookup->mutex);
      lookup->done = true;
    }
  }).detach();
}

void Socket::close() {
  ++generation_;
  closeDescriptor();
  state_ = State::IDLE;
  lookup_.reset();
  input_.clear();
  output_.clear();
  unsent_.clear();
  failText_.clear();
  failSecurity_ = false;
  NetworkPump::instance().remove(this);
  // Released last: it may hold the only reference to this socket.
  auto release = std::move(keepAlive_);
}

void Socket::closeDescriptor() {
  if (fd_ >= 0) {
    // Unwatched while the descriptor is still open: once closed, its number may be given to
    // another socket.
    NetworkPump::instance().unwatch(fd_);
    ::close(fd_);
  }
  fd_ = -1;
  watchingWrites_ = false;
}

bool Socket::watchFor(bool writing) {
  // On failure watchingWrites_ keeps its value and errno is left for the caller's message.
  if (!NetworkPump::instance().watch(fd_, writing)) return false;
  watchingWrites_ = writing;
  return true;
}

void Socket::pumpStep() {
  // close() gives up keepAlive_ in the middle of a step; this copy keeps the socket alive until
  // the step returns.
  const auto self = keepAlive_;
  switch (state_) {
    case State::FAILING:
      if (failSecurity_) {
        failSecurity(failText_);
      } else {
        failIo(failText_);
      }
      return;
    case State::RESOLVING:
      stepResolving();
      return;
    case State::CONNECTING:
      stepConnecting();
      return;
    case State::CONNECTED:
      stepConnected();
      return;
    case State::IDLE:
      return;
  }
}

void Socket::stepResolving() {
  {
    const std::lock_guard lock(lookup_->mutex);
    if (!lookup_->done) {
      if (std::chrono::steady_clock::now() >= deadline_) {
        failIo("looking up " + host_ + " timed out");
      }
      return;
    }
    if (lookup_->addresses.empty()) {
      failText_ = "cannot find " + host_ + ": " + lookup_->error;
    }
  }
  if (!failText_.empty()) {
    failIo(failText_);
    return;
  }
  nextAddress_ = 0;
  state_ = State::CONNECTING;
  if (!connectNext()) failIo(failText_);
}

bool Socket::connectNext() {
  while (nextAddress_ < lookup_->addresses.size()) {
    // The index moves on before the attempt, so a later call from stepConnecting() continues with
    // the next address instead of repeating this one.
    const auto& address = lookup_->addresses[nextAddress_++];
    fd_ = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      failText_ = std::strerror(errno);
      continue;
    }
    const bool started =
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 ||
        errno == EINPROGRESS;
    // Watched for writing, because a non-blocking connect signals its end by making the socket
    // writable.
    if (started && watchFor(true)) return true;
    // Built before closeDescriptor(), which may change errno. When several addresses fail, the
    // last one's text is reported.
    failText_ = (started ? "cannot watch the connection to " : "cannot connect to ") + host_ + ":" +
                std::to_string(port_) + ": " + std::strerror(errno);
    closeDescriptor();
  }
  return false;
}

void Socket::stepConnecting() {
  if (!NetworkPump::instance().takeReady(fd_)) {
    if (std::chrono::steady_clock::now() >= deadline_) {
      failIo("connecting to " + host_ + ":" + std::to_string(port_) + " timed out");
    }
    return;
  }
  // Readiness only says that the attempt has ended; SO_ERROR tells how, with 0 for success. If the
  // first of two addresses is refused, nextAddress_ is already 1 and connectNext() tries the
  // second.
  int error = 0;
  socklen_t length = sizeof(error);
  ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
  if (error != 0) {
    failText_ =
        "cannot connect to " + host_ + ":" + std::to_string(port_) + ": " + std::strerror(error);
    closeDescriptor();
    if (!connectNext()) failIo(failText_);
    return;
  }
  state_ = State::CONNECTED;
  lookup_.reset();
  // Write interest is dropped, since an idle connection nearly always has room and would be
  // reported ready at every look.
  if (!watchFor(false)) {
    failIo("cannot watch the connection to " + host_ + ":" + std::to_string(port_) + ": " +
           std::strerror(errno));
    return;
  }
  const std::uint64_t generation = generation_;
  dispatchEvent(events::Event(events::Event::CONNECT));
  if (generation == generation_) stepConnected();
}

void Socket::stepConnected() {
  // Only a socket the system reports ready has something to read or room to write.
  if (!NetworkPump::instance().takeReady(fd_)) return;
  sendPending();
  // A failed send has set FAILING; the next step reports it.
  if (state_ != State::CONNECTED) return;
  std::size_t received = 0;
  bool ended = false;
  std::uint8_t buffer[READ_CHUNK];
  // Reading and appending share one position, so it goes to the end for the writes and back
  // afterwards. With 4 of 10 bytes read and 6 arriving, they land at 10, the position returns to 4
  // and 12 are available.
  const std::size_t position = input_.position();
  input_.setPosition(input_.length());
  // Checked before each recv(), so a step can pass the bound by less than one chunk. Bytes left in
  // the system make the socket ready again at the next look.
  while (received < MAX_READ_PER_STEP) {
    const ssize_t count = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (count > 0) {
      input_.writeBytes(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(count)));
      received += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (count < 0 && errno == EINTR) continue;
    // An orderly end or a reset: either way the peer has gone.
    ended = true;
    break;
  }
  input_.setPosition(position);
  if (received > 0) {
    const std::uint64_t generation = generation_;
    dispatchEvent(
        events::ProgressEvent(events::ProgressEvent::SOCKET_DATA, false, false, received, 0));
    if (generation != generation_) return;
    compactInput();
  }
  // Comes after the data event, so listeners get the last bytes before they hear of the end.
  if (ended) endByPeer();
}

void Socket::compactInput() {
  // Copies only when the consumed part is large and at least half of the array, so the copy is
  // never longer than what it frees: position 100000 of 150000 moves 50000 bytes, position 100000
  // of 300000 moves none.
  if (input_.position() < COMPACT_AFTER || input_.position() * 2 < input_.length()) return;
  const auto rest = input_.view().subspan(input_.position());
  value::ByteArray compacted(std::vector<std::uint8_t>(rest.begin(), rest.end()));
  compacted.setEndian(input_.endian());
  input_ = std::move(compacted);
}

void Socket::sendPending() {
  std::size_t sent = 0;
  while (sent < unsent_.size()) {
    // MSG_NOSIGNAL turns a write to a vanished peer into an error; otherwise SIGPIPE could end the
    // program.
    const ssize_t count =
        ::send(fd_, unsent_.data() + sent, unsent_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count > 0) {
      sent += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (count < 0 && errno == EINTR) continue;
    // Reported from the next step, never from inside the caller's flush().
    failText_ =
        "sending to " + host_ + ":" + std::to_string(port_) + " failed: " + std::strerror(errno);
    state_ = State::FAILING;
    break;
  }
  unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(sent));
  // Bytes left over wait for room: the system says when there is.
  if (state_ == State::CONNECTED && watchingWrites_ == unsent_.empty() &&
      !watchFor(!unsent_.empty())) {
    failText_ = "cannot watch the connection to " + host_ + ":" + std::to_string(port_) + ": " +
                std::strerror(errno);
    state_ = State::FAILING;
  }
}

void Socket::readBytes(value::ByteArray& target, std::size_t offset, std::size_t count) {
  input_.readBytes(target, offset, count);
}

void Socket::requireConnected() const {
  // Holds in FAILING too, so writes after a failed send throw even before the error event arrives.
  if (state_ != State::CONNECTED) throw std::logic_error("the socket is not connected");
}

void Socket::writeByte(int value) {
  requireConnected();
  output_.writeByte(value);
}

void Socket::writeShort(int value) {
  requireConnected();
  output_.writeShort(value);
}

void Socket::writeInt(std::int32_t value) {
  requireConnected();
  output_.writeInt(value);
}

void Socket::writeUnsignedInt(std::uint32_t value) {
  requireConnected();
  output_.writeUnsignedInt(value);
}

void Socket::writeUTF(std::string_view text) {
  requireConnected();
  output_.writeUTF(text);
}

void Socket::writeUTFBytes(std::string_view text) {
  requireConnected();
  output_.writeUTFBytes(text);
}

void Socket::writeBytes(std::span<const std::uint8_t> bytes) {
  requireConnected();
  output_.writeBytes(bytes);
}

void Socket::writeBytes(const value::ByteArray& source, std::size_t offset, std::size_t count) {
  requireConnected();
  output_.writeBytes(source, offset, count);
}

void Socket::flush() {
  requireConnected();
  const auto& bytes = output_.data();
  // Appended behind bytes still waiting from earlier flushes, which keeps the stream in order.
  unsent_.insert(unsent_.end(), bytes.begin(), bytes.end());
  output_.clear();
  sendPending();
}

// The text is taken by value because callers pass failText_, which close() clears. The event goes
// last, so a listener may connect again.
void Socket::failIo(std::string text) {
  close();
  dispatchEvent(events::IOErrorEvent(events::IOErrorEvent::IO_ERROR, false, false, std::move(text),
                                     IO_ERROR_ID));
}

void Socket::failSecurity(std::string text) {
  close();
  dispatchEvent(events::SecurityErrorEvent(events::SecurityErrorEvent::SECURITY_ERROR, false, false,
                                           std::move(text), SECURITY_ERROR_ID));
}

// Unlike close(), this keeps input_, so bytes that arrived before the end can still be read in and
// after the event.
void Socket::endByPeer() {
  closeDescriptor();
  state_ = State::IDLE;
  unsent_.clear();
  output_.clear();
  NetworkPump::instance().remove(this);
  auto release = std::move(keepAlive_);
  dispatchEvent(events::Event(events::Event::CLOSE));
}

}  // namespace runtime::net

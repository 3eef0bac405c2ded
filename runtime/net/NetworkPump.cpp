/*
 * Drives libcurl's transfers and the clients' own sockets from one epoll set. libcurl names the
 * sockets and the time-out it needs through onSocket() and onTimer(), which only update that set
 * and the due time. pump() then acts in a fixed order: due time-out, ready sockets, finished
 * transfers, clients; so a client sees in the same step what its transfer or socket has just got.
 * Clients are held as raw pointers, so each must be removed before it is destroyed.
 */
#include "runtime/net/NetworkPump.h"

#include <errno.h>
#include <sys/epoll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "runtime/net/HttpTransfer.h"
#include "runtime/system/FrameLoop.h"

namespace runtime::net {

namespace {

double steadyMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// A constructor that throws leaves the static unset, so the next call tries again.
NetworkPump& NetworkPump::instance() {
  // Never destroyed: loaders and sockets held by other statics may still leave it at exit.
  static NetworkPump* pump = new NetworkPump();
  return *pump;
}

NetworkPump::NetworkPump() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    throw std::runtime_error("libcurl failed to initialise");
  }
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl failed to make a transfer set");
  watch_ = epoll_create1(EPOLL_CLOEXEC);
  if (watch_ < 0) throw std::runtime_error("cannot watch the network's sockets");
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &NetworkPump::onSocket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &NetworkPump::onTimer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

int NetworkPump::onSocket(CURL*, curl_socket_t fd, int what, void* self, void*) {
  const int watch = static_cast<NetworkPump*>(self)->watch_;
  if (what == CURL_POLL_REMOVE) {
    // The socket may be closed already, which has taken it off the set.
    epoll_ctl(watch, EPOLL_CTL_DEL, fd, nullptr);
    return 0;
  }
  epoll_event event{};
  event.data.fd = fd;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) event.events |= EPOLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) event.events |= EPOLLOUT;
  // libcurl's request does not tell a new socket from a known one here, so a change is tried first
  // and ENOENT means the socket must be added.
  if (epoll_ctl(watch, EPOLL_CTL_MOD, fd, &event) != 0 && errno == ENOENT) {
    epoll_ctl(watch, EPOLL_CTL_ADD, fd, &event);
  }
  return 0;
}

int NetworkPump::onTimer(CURLM*, long timeoutMs, void* self) {
  auto* pump = static_cast<NetworkPump*>(self);
  // Turns the delay into a due time: 200 ms asked for at 5000 gives 5200, and -1 from libcurl
  // cancels the time-out.
  pump->timerDueMs_ = timeoutMs < 0 ? -1 : steadyMs() + static_cast<double>(timeoutMs);
  return 0;
}

bool NetworkPump::watch(int fd, bool writing) {
  epoll_event event{};
  event.data.fd = fd;
  event.events = EPOLLIN | EPOLLRDHUP | (writing ? EPOLLOUT : 0u);
  const bool added = ownSockets_.insert(fd).second;
  if (epoll_ctl(watch_, added ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event) == 0) return true;
  // Only a fresh entry is undone; a socket watched before stays in the set.
  if (added) ownSockets_.erase(fd);
  return false;
}

void NetworkPump::unwatch(int fd) {
  if (ownSockets_.erase(fd) == 0) return;
  // Descriptor numbers are reused, so a leftover mark would make the next socket with this number
  // look ready.
  ready_.erase(fd);
  epoll_ctl(watch_, EPOLL_CTL_DEL, fd, nullptr);
}

bool NetworkPump::takeReady(int fd) { return ready_.erase(fd) > 0; }

void NetworkPump::add(Client* client) {
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
    clients_.push_back(client);
  }
  attachToFrameLoop();
}

void NetworkPump::remove(Client* client) { std::erase(clients_, client); }

void NetworkPump::attachToFrameLoop() {
  if (!system::FrameLoop::hasCurrent()) return;
  system::FrameLoop& current = system::FrameLoop::current();
  // An expired token means the old loop is gone and loop_ must not be followed. It also tells a
  // new loop from an old one at the same address.
  const bool attached = !service_.expired();
  if (attached && loop_ == &current) return;
  if (attached) loop_->removeService(serviceId_);
  auto token = std::make_shared<int>(0);
  service_ = token;
  loop_ = &current;
  serviceId_ = current.addService([token](double) { NetworkPump::instance().pump(); });
}

void NetworkPump::pump() {
  if (pumping_) return;
  pumping_ = true;
  // Clears the flag on every way out, an exception from a client included.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{pumping_};
  const double now = steadyMs();
  int running = 0;
  if (timerDueMs_ >= 0 && now >= timerDueMs_) {
    // Cleared before the call, because libcurl may set a new time-out through onTimer() while it
    // runs.
    timerDueMs_ = -1;
    curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
  }
  if (mustLook_ || now - lastLookMs_ >= LOOK_INTERVAL_MS) {
    mustLook_ = false;
    lastLookMs_ = now;
    actOnReadySockets();
  }
  finishDone();
  // Clients may leave, or destroy one another, while events run: each is checked before its turn.
  const std::vector<Client*> snapshot = clients_;
  for (Client* client : snapshot) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) continue;
    client->pumpStep();
  }
}

void NetworkPump::actOnReadySockets() {
  constexpr int BATCH = 32;
  epoll_event events[BATCH];
  const int count = epoll_wait(watch_, events, BATCH, 0);
  int running = 0;
  for (int i = 0; i < count; ++i) {
    if (ownSockets_.contains(events[i].data.fd)) {
      // The pump only marks a client's socket; the client reads and writes in its own pumpStep().
      ready_.insert(events[i].data.fd);
      continue;
    }
    int mask = 0;
    if (events[i].events & EPOLLIN) mask |= CURL_CSELECT_IN;
    if (events[i].events & EPOLLOUT) mask |= CURL_CSELECT_OUT;
    if (events[i].events & (EPOLLERR | EPOLLHUP)) mask |= CURL_CSELECT_ERR;
    curl_multi_socket_action(multi_, events[i].data.fd, mask, &running);
  }
  // More sockets were ready than one batch holds: the next pump goes on at once.
  if (count == BATCH) mustLook_ = true;
}

void NetworkPump::finishDone() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (transfer != nullptr) transfer->finish(message->data.result);
  }
}

bool NetworkPump::wait(double maxMs) {
  double waitMs = std::max(0.0, maxMs);
  if (timerDueMs_ >= 0) waitMs = std::min(waitMs, std::max(0.0, timerDueMs_ - steadyMs()));
  epoll_event event;
  // Rounded up, so that a remainder below a millisecond does not become a zero wait and a busy
  // loop: with maxMs 50 and a time-out due in 12.3 ms it waits 13.
  const int ready = epoll_wait(watch_, &event, 1, static_cast<int>(std::ceil(waitMs)));
  const bool due = timerDueMs_ >= 0 && steadyMs() >= timerDueMs_;
  // The event itself is dropped. The watch is level-triggered, so the next look reports the socket
  // again, and mustLook_ spares that look the interval.
  if (ready > 0) mustLook_ = true;
  return ready > 0 || due;
}

}  // namespace runtime::net

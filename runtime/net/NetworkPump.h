#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace runtime::system {
class FrameLoop;
}

namespace runtime::net {

// The one place network work advances: once per frame the frame loop calls pump(), which moves
// on the HTTP transfers whose sockets the system reports ready (or whose own time-out is due)
// and then lets each loader and socket deliver its events on the frame's thread. A client joins
// while it has work and leaves when done. Transfers and sockets that wait on a silent peer cost
// nothing: the system watches their sockets, and a frame asks it at most once a millisecond.
class NetworkPump {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    virtual void pumpStep() = 0;
  };

  static NetworkPump& instance();

  // Joining also puts the pump on the current frame loop, when there is one.
  void add(Client* client);
  void remove(Client* client);
  // Loaders and sockets with work in flight: a headless driver can tell the network is busy.
  std::size_t clientCount() const { return clients_.size(); }

  CURLM* multi() { return multi_; }

  // A client's own socket, watched with the transfers' (for reading, and for writing when
  // `writing`); watching again changes what is watched for. Unwatch before closing it. False,
  // errno set, when the system cannot watch it.
  bool watch(int fd, bool writing);
  void unwatch(int fd);
  // Whether the system has reported the watched socket ready since the last call.
  bool takeReady(int fd);

  // One step of all network work; never blocks. A call from inside a step does nothing.
  void pump();
  // Blocks until a transfer's socket is ready or its time-out falls due, at most maxMs; true
  // when there is work for the next pump. For hosts that wait on a real peer.
  bool wait(double maxMs);

 private:
  // How often a frame asks the system about the transfers' sockets, in real milliseconds.
  static constexpr double LOOK_INTERVAL_MS = 1;

  NetworkPump();
  void attachToFrameLoop();
  static int onSocket(CURL* easy, curl_socket_t fd, int what, void* self, void* socketData);
  static int onTimer(CURLM* multi, long timeoutMs, void* self);
  void actOnReadySockets();
  void finishDone();

  CURLM* multi_;
  // The transfers' sockets as libcurl asks them watched.
  int watch_ = -1;
  // When libcurl wants its time-outs handled, in steady milliseconds; negative: never.
  double timerDueMs_ = -1;
  double lastLookMs_ = 0;
  bool mustLook_ = false;
  std::vector<Client*> clients_;
  // The clients' own sockets, and those of them reported ready and not yet taken.
  std::set<int> ownSockets_;
  std::set<int> ready_;
  bool pumping_ = false;
  // Held by the service on the frame loop: when that loop is destroyed it expires.
  std::weak_ptr<int> service_;
  system::FrameLoop* loop_ = nullptr;
  std::uint64_t serviceId_ = 0;
};

}  // namespace runtime::net

#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime::system {
class FrameLoop;
}

namespace runtime::net {

// The one place network work advances: once per frame the frame loop calls pump(), which moves
// every HTTP transfer on without waiting and then lets each loader and socket deliver its
// events on the frame's thread. A client joins while it has work and leaves when done.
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

  // One step of all network work; never blocks. A call from inside a step does nothing.
  void pump();

 private:
  NetworkPump();
  void attachToFrameLoop();

  CURLM* multi_;
  std::vector<Client*> clients_;
  bool pumping_ = false;
  // Held by the service on the frame loop: when that loop is destroyed it expires.
  std::weak_ptr<int> service_;
  system::FrameLoop* loop_ = nullptr;
  std::uint64_t serviceId_ = 0;
};

}  // namespace runtime::net

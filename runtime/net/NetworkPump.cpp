/*
 * Drives libcurl and the registered clients from a service of the frame loop. add() registers a
 * client and hooks pump() into the current loop. Each pump() moves the transfers on, passes ended
 * ones to HttpTransfer::finish(), then gives the clients their step, so they can see an outcome in
 * the same turn.
 */
#include "runtime/net/NetworkPump.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/net/HttpTransfer.h"
#include "runtime/system/FrameLoop.h"

namespace runtime::net {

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
}

void NetworkPump::add(Client* client) {
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
    clients_.push_back(client);
  }
  attachToFrameLoop();
}

void NetworkPump::remove(Client* client) { std::erase(clients_, client); }

void NetworkPump::attachToFrameLoop() {
  // Without a current loop the client stays registered, but the hook waits for a later add().
  if (!system::FrameLoop::hasCurrent()) return;
  system::FrameLoop& current = system::FrameLoop::current();
  // The token lives in the service's callback, so once it has expired loop_ may dangle and is not
  // used.
  const bool attached = !service_.expired();
  if (attached && loop_ == &current) return;
  if (attached) loop_->removeService(serviceId_);
  auto token = std::make_shared<int>(0);
  service_ = token;
  loop_ = &current;
  serviceId_ = current.addService([token](double) { NetworkPump::instance().pump(); });
}

void NetworkPump::pump() {
  // Stops a client's step from re-entering the pump; Done clears the flag even when a step throws.
  if (pumping_) return;
  pumping_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{pumping_};
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (transfer != nullptr) transfer->finish(message->data.result);
  }
  // Clients may leave, or destroy one another, while events run: each is checked before its turn.
  const std::vector<Client*> snapshot = clients_;
  // A client added during this pass is not in the snapshot and waits for the next pump().
  for (Client* client : snapshot) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) continue;
    client->pumpStep();
  }
}

}  // namespace runtime::net

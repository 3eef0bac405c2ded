// The per-frame cost of network work: one pump with loads and sockets waiting on a peer that
// accepts connections but never answers.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/net/NetworkPump.h"
#include "runtime/net/Socket.h"
#include "runtime/net/URLLoader.h"

namespace {

using runtime::net::NetworkPump;

// Opens a loopback listener and hands back its descriptor, which the caller closes. Nothing calls
// accept: the kernel completes the handshakes into the backlog of 256, so clients connect and then
// wait.
int silentListener(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so bind picks a free one, and getsockname below reads back which.
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::listen(fd, 256);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Pumps for at least 50 ms, a millisecond apart, so that connecting is over before the timed loop
// and only waiting is measured.
void settle() {
  for (int i = 0; i < 50; ++i) {
    NetworkPump::instance().pump();
    ::usleep(1000);
  }
}

// The argument 0 gives the cost of a pump with no loads of its own, to compare the others with.
void BM_PumpWithLoadsInFlight(benchmark::State& state) {
  int port = 0;
  const int listener = silentListener(port);
  std::vector<std::shared_ptr<runtime::net::URLLoader>> loaders;
  for (int i = 0; i < state.range(0); ++i) {
    loaders.push_back(std::make_shared<runtime::net::URLLoader>());
    loaders.back()->load(runtime::net::URLRequest("http://127.0.0.1:" + std::to_string(port) +
                                                  "/ad/get-ad.php?i=" + std::to_string(i)));
  }
  settle();
  for (auto _ : state) NetworkPump::instance().pump();
  // The pump is a single shared instance used again by the next run, so the loads are closed here.
  for (auto& loader : loaders) loader->close();
  ::close(listener);
}
BENCHMARK(BM_PumpWithLoadsInFlight)->Arg(0)->Arg(2)->Arg(16);

void BM_PumpWithConnectedSockets(benchmark::State& state) {
  int port = 0;
  const int listener = silentListener(port);
  std::vector<std::shared_ptr<runtime::net::Socket>> sockets;
  for (int i = 0; i < state.range(0); ++i) {
    sockets.push_back(std::make_shared<runtime::net::Socket>());
    sockets.back()->connect("127.0.0.1", port);
  }
  settle();
  for (auto _ : state) NetworkPump::instance().pump();
  for (auto& socket : sockets) socket->close();
  ::close(listener);
}
BENCHMARK(BM_PumpWithConnectedSockets)->Arg(1)->Arg(16);

}  // namespace

// publisher_server: the publisher's endpoints on a loopback port, for tests and local play.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "tools/publisher_server/PublisherServer.h"

namespace {

using tools::publisher_server::PublisherServer;
using tools::publisher_server::ReplyMode;

// The defaults named here are set in PublisherServer::Options and defaultReplies(), so a change
// there has to be repeated in this text. MS_PER_BYTE holds because ReplyMode sends one byte per
// piece unless told otherwise.
constexpr const char* USAGE = R"(Usage: publisher_server [options]

Serves the publisher's endpoints on a loopback port. Prints the port on the first line of
standard output, then serves until SIGINT or SIGTERM.

Options:
  --port N            port to listen on; 0 (the default) takes a free one
  --host HOST         127.0.0.1 (default), localhost or ::1
  --replies DIR       reply folder (default: the "replies" folder next to the binary)
  --log FILE          write every request as a JSON line to FILE
  --tls-cert FILE     serve https with this PEM certificate (with --tls-key)
  --tls-key FILE      the certificate's PEM private key
  --mode PATH=MODE    reply mode of a path ("*" for every path); MODE is one of
                      normal, status[:CODE], empty, malformed, drop, delay[:MS],
                      slow[:MS_PER_BYTE], large[:BYTES], redirect[:LOCATION];
                      may be given more than once
  --help              this text
)";

// Follows the Linux link to the running binary, so the folder is found from whatever directory the
// tool is started. If the link cannot be read, the current directory is used instead.
std::filesystem::path defaultReplies() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::current_path() : self.parent_path()) / "replies";
}

// Returns the exit code 2 for main() to pass on, which sets a bad command line apart from a server
// failure, reported as 1.
int fail(const std::string& message) {
  std::cerr << "publisher_server: " << message << "\n(see --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  PublisherServer::Options options;
  options.replies = defaultReplies();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << USAGE;
      return 0;
    }
    // Each option but --help takes a value, so this comes before the name is looked at. An unknown
    // option in last place also ends here, hence the double message.
    if (i + 1 >= argc) return fail("unknown option or missing value: " + std::string(arg));
    const std::string value = argv[++i];
    try {
      if (arg == "--port") {
        const int port = std::stoi(value);
        if (port < 0 || port > 65535) return fail("the port must be from 0 to 65535");
        options.port = port;
      } else if (arg == "--host") {
        options.host = value;
      } else if (arg == "--replies") {
        options.replies = value;
      } else if (arg == "--log") {
        options.logPath = value;
      } else if (arg == "--tls-cert") {
        options.tlsCertificate = value;
      } else if (arg == "--tls-key") {
        options.tlsKey = value;
      } else if (arg == "--mode") {
        // The first equals sign splits, so later ones stay in the mode: "/a=redirect:/b?c=1" gives
        // the path "/a" and the mode "redirect:/b?c=1".
        const auto equals = value.find('=');
        if (equals == std::string::npos || equals == 0) return fail("--mode takes PATH=MODE");
        options.modes.emplace_back(value.substr(0, equals),
                                   ReplyMode::parse(std::string_view(value).substr(equals + 1)));
      } else {
        return fail("unknown option " + std::string(arg));
      }
    } catch (const std::exception& error) {
      return fail(std::string(arg) + ": " + error.what());
    }
  }

  // Clients that give up mid-reply must not kill the server; the stop signals are taken by one
  // thread so that no handler is interrupted.
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Has to come before any thread is started, because new threads inherit the mask. A thread
  // without it could receive the signal and end the process by default.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    PublisherServer server(options);
    const int port = server.bind();
    // Printed once the port is bound and flushed at once, so a parent process reading a pipe gets
    // the number without delay. The other messages go to standard error to keep this output plain.
    std::cout << port << std::endl;
    std::cerr << "publisher_server: serving " << options.replies.string() << " on "
              << (options.tlsCertificate.empty() ? "http://" : "https://") << options.host << ":"
              << port << std::endl;
    std::thread watcher([&server, &stopSignals] {
      int received = 0;
      // Takes the signal as an ordinary call, so stop() may lock its mutex, which a signal handler
      // must not do.
      sigwait(&stopSignals, &received);
      server.stop();
    });
    const bool served = server.run();
    // When the server ended by itself the watcher still waits; a signal already taken stays
    // pending, blocked, and is harmless.
    ::kill(::getpid(), SIGTERM);
    // The watcher refers to server and stopSignals, so it has to finish before they go out of
    // scope.
    watcher.join();
    std::cerr << "publisher_server: stopped" << std::endl;
    return served ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "publisher_server: " << error.what() << std::endl;
    return 1;
  }
}

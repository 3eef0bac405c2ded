#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tools/publisher_server/ModeTable.h"
#include "tools/publisher_server/ReplyMode.h"
#include "tools/publisher_server/RequestLog.h"

namespace tools::publisher_server {

// The publisher's endpoints on a loopback port. A request for a path is answered with the file
// of the same path under the reply folder, unless the path's reply mode asks for a fault. The
// control endpoints under "/_control" switch modes while the server runs.
class PublisherServer {
 public:
  struct Options {
    std::filesystem::path replies;
    std::string host = "127.0.0.1";
    int port = 0;
    std::string logPath;
    // Both set: https with this certificate and private key (PEM files).
    std::string tlsCertificate;
    std::string tlsKey;
    std::vector<std::pair<std::string, ReplyMode>> modes;
  };

  static constexpr const char* BASE_URL_TOKEN = "{{base}}";

  explicit PublisherServer(Options options);

  // Binds the port (0: a free one) and returns it; throws std::runtime_error when it cannot.
  int bind();
  // Serves until stop(); returns false when the server failed.
  bool run();
  // Safe from any thread: ends run() and wakes every reply that is waiting.
  void stop();

 private:
  void handle(const httplib::Request& request, httplib::Response& response);
  void control(const httplib::Request& request, httplib::Response& response);
  void logRequest(const httplib::Request& request);
  void answer(const httplib::Request& request, httplib::Response& response, const ReplyMode& mode);
  // The reply file's bytes and content type; false when the path has none.
  bool replyFile(const httplib::Request& request, std::string& body, std::string& type) const;
  // Waits for the time or for stop(); false when stopped.
  bool wait(std::chrono::milliseconds duration);

  Options options_;
  std::filesystem::path replies_;
  ModeTable modes_;
  RequestLog log_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  std::atomic<bool> stopping_ = false;
};

}  // namespace tools::publisher_server

#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tests::runtime::net {

// The publisher test server as a child process on a free loopback port, stopped with SIGTERM
// when the object goes. Its request log lands in a temporary file.
class PublisherServerProcess {
 public:
  explicit PublisherServerProcess(std::vector<std::string> extraArguments = {});
  ~PublisherServerProcess();
  PublisherServerProcess(const PublisherServerProcess&) = delete;
  PublisherServerProcess& operator=(const PublisherServerProcess&) = delete;

  static std::filesystem::path binary();
  static std::filesystem::path shippedReplies();

  int port() const { return port_; }
  std::string url(const std::string& path) const;

  // Posts a reply mode ({"path": ..., "mode": ...}) to the control endpoint; throws when refused.
  void control(const nlohmann::json& mode) const;
  // Every logged request so far, in order.
  std::vector<nlohmann::json> requests() const;
  // Sends the signal and waits; returns the exit status as waitpid() reports it.
  int stop(int signal = SIGTERM);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path logPath_;
};

}  // namespace tests::runtime::net

/*
 * Starts the server binary as a child process, learns its port from the first line it prints, and
 * talks to it over HTTP. The server writes its request log to a temporary file, which is parsed
 * again on each request for it. Stopping the child also collects its exit status, and the
 * destructor does this before it deletes the log.
 */
#include "tests/runtime/net/PublisherServerProcess.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace tests::runtime::net {

PublisherServerProcess::PublisherServerProcess(std::vector<std::string> extraArguments) {
  std::random_device random;
  // The process id and a random number keep the logs of several servers and of parallel test
  // programs apart.
  logPath_ =
      std::filesystem::temp_directory_path() /
      ("publisher-log-" + std::to_string(::getpid()) + "-" + std::to_string(random()) + ".jsonl");
  std::vector<std::string> arguments = {binary().string(), "--port", "0", "--log",
                                        logPath_.string()};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  // Everything the child needs is made before fork(): only exec-safe calls run in it.
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which must not change from here until the
  // exec.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int out[2];
  // The flag closes both pipe ends in the server at exec; the copy that dup2() puts on standard
  // output stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent's own write end is closed by now, so a child that dies early ends this loop instead
  // of blocking it. No output leaves the line empty, which gives port 0 and so the failure below.
  std::string line;
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) {
    // No destructor follows a throw from here, so the child is stopped and collected first. An
    // exit status of 127 means that the exec failed.
    const int status = stop();
    throw std::runtime_error("the publisher server did not start (exit status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
  }
}

PublisherServerProcess::~PublisherServerProcess() {
  stop();
  // With an error code the removal does not throw, even if no log was ever written.
  std::error_code ignored;
  std::filesystem::remove(logPath_, ignored);
}

std::filesystem::path PublisherServerProcess::binary() { return PUBLISHER_SERVER_BINARY; }

std::filesystem::path PublisherServerProcess::shippedReplies() {
  return binary().parent_path() / "replies";
}

std::string PublisherServerProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void PublisherServerProcess::control(const nlohmann::json& mode) const {
  httplib::Client client("127.0.0.1", port_);
  const auto reply = client.Post("/_control", mode.dump(), "application/json");
  if (!reply || reply->status != 200) {
    throw std::runtime_error("control request refused: " + (reply ? reply->body : "no reply"));
  }
}

std::vector<nlohmann::json> PublisherServerProcess::requests() const {
  std::vector<nlohmann::json> entries;
  // A log that does not exist yet reads as no requests.
  std::ifstream in(logPath_);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) entries.push_back(nlohmann::json::parse(line));
  }
  return entries;
}

int PublisherServerProcess::stop(int signal) {
  // Makes a second stop harmless. The check matters because kill() with -1 would signal every
  // process the user may reach.
  if (pid_ <= 0) return 0;
  ::kill(pid_, signal);
  int status = 0;
  // A server that does not stop within five seconds is killed, so no test waits on it for ever.
  for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) == 0; ++waited) {
    // 500 waits of 10 ms make the five seconds. SIGKILL cannot be caught, so the blocking wait
    // that follows comes to an end.
    if (waited == 500) ::kill(pid_, SIGKILL);
    if (waited >= 500) {
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The collected id may be given to another process, so it must not be signalled again.
  pid_ = -1;
  return status;
}

}  // namespace tests::runtime::net

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tools::publisher_server {

// How the server answers one path: the reply file, or one of the faults a client must survive.
// Every kind waits delayMs first.
struct ReplyMode {
  enum class Kind { NORMAL, STATUS, EMPTY, MALFORMED, DROP, SLOW, LARGE, REDIRECT };

  Kind kind = Kind::NORMAL;
  int status = 500;
  int delayMs = 0;
  // SLOW: the reply file in pieces of chunkBytes, one every chunkDelayMs.
  int chunkBytes = 1;
  int chunkDelayMs = 10;
  // LARGE: a body of `bytes` bytes, with a Content-Length or chunked.
  long long bytes = 1 << 20;
  bool chunked = false;
  // REDIRECT: the Location; empty means the requested path itself (an endless loop).
  std::string location;
  // How many requests the mode answers before the path goes back to normal; unset: all.
  std::optional<int> times;

  // {"mode": "status", "status": 404, "delayMs": 0, ...}; throws std::invalid_argument.
  static ReplyMode fromJson(const nlohmann::json& json);
  // The command-line form MODE[:ARG], e.g. "status:404", "delay:3000", "slow:20", "large:1000",
  // "redirect:/elsewhere"; throws std::invalid_argument.
  static ReplyMode parse(std::string_view text);
  nlohmann::json toJson() const;

  static std::string_view kindName(Kind kind);
};

}  // namespace tools::publisher_server

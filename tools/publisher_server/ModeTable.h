#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/publisher_server/ReplyMode.h"

namespace tools::publisher_server {

// The reply mode of each path, shared by the handler threads. A path without an entry of its
// own takes the "*" entry, and without that the normal reply.
class ModeTable {
 public:
  static constexpr const char* ANY_PATH = "*";

  void set(const std::string& path, const ReplyMode& mode);
  void reset();
  // The mode for one request; counts down a limited mode and drops it once used up.
  ReplyMode take(const std::string& path);
  nlohmann::json toJson() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, ReplyMode> modes_;
};

}  // namespace tools::publisher_server

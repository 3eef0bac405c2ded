#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace tools::publisher_server {

// Every request as one JSON object per line, flushed at once so a reader sees it while the
// server runs. Without a file nothing is written.
class RequestLog {
 public:
  explicit RequestLog(const std::string& path);

  // Adds "seq" (from 1) to the entry and writes it.
  void write(nlohmann::json entry);

 private:
  std::mutex mutex_;
  std::ofstream out_;
  std::uint64_t sequence_ = 0;
};

}  // namespace tools::publisher_server

#include "tools/publisher_server/RequestLog.h"

#include <stdexcept>

namespace tools::publisher_server {

RequestLog::RequestLog(const std::string& path) {
  if (path.empty()) return;
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) throw std::runtime_error("cannot write the request log " + path);
}

void RequestLog::write(nlohmann::json entry) {
  const std::lock_guard lock(mutex_);
  entry["seq"] = ++sequence_;
  if (!out_.is_open()) return;
  // Request bodies are outside input: invalid UTF-8 is replaced rather than failing the line.
  out_ << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace tools::publisher_server

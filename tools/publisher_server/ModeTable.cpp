/*
 * Holds the reply modes under one mutex, so that take() finds, counts down and removes an entry in
 * a single step.
 */
#include "tools/publisher_server/ModeTable.h"

namespace tools::publisher_server {

void ModeTable::set(const std::string& path, const ReplyMode& mode) {
  const std::lock_guard lock(mutex_);
  // Plain normal is stored as no entry, so the path then follows "*" if that is set.
  if (mode.kind == ReplyMode::Kind::NORMAL && mode.delayMs == 0) {
    modes_.erase(path);
  } else {
    modes_[path] = mode;
  }
}

void ModeTable::reset() {
  const std::lock_guard lock(mutex_);
  modes_.clear();
}

ReplyMode ModeTable::take(const std::string& path) {
  const std::lock_guard lock(mutex_);
  auto found = modes_.find(path);
  if (found == modes_.end()) found = modes_.find(ANY_PATH);
  if (found == modes_.end()) return {};
  // Copied first, because erase() destroys the entry: with times 1 this request still gets the
  // mode.
  const ReplyMode mode = found->second;
  if (found->second.times && --*found->second.times == 0) modes_.erase(found);
  return mode;
}

nlohmann::json ModeTable::toJson() const {
  const std::lock_guard lock(mutex_);
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [path, mode] : modes_) json[path] = mode.toJson();
  return json;
}

}  // namespace tools::publisher_server

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace runtime::module {

// Builds a package (zip archive) in memory. Entries are written in name order with a fixed
// time stamp, so the same contents always give the same bytes.
class PackageWriter {
 public:
  using Bytes = std::vector<std::uint8_t>;

  void add(const std::string& entry, Bytes data);
  void add(const std::string& entry, const std::string& text);
  bool contains(const std::string& entry) const { return entries_.contains(entry); }

  // Throws std::runtime_error when libzip fails.
  Bytes finish() const;

 private:
  std::map<std::string, Bytes> entries_;
};

}  // namespace runtime::module

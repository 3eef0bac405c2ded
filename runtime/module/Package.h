#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace runtime::module {

// The entries of a package (a zip archive) read from memory. Entry names are keys only: they
// never reach the file system.
class Package {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Bounds that keep a small hostile archive from making us allocate without limit.
  struct Limits {
    std::size_t maxEntries = 4096;
    std::uint64_t maxEntryBytes = 64ull << 20;
    std::uint64_t maxTotalBytes = 256ull << 20;
  };

  // Throws PackageError when the bytes are not a readable zip archive or exceed the limits.
  Package(std::string name, std::span<const std::uint8_t> bytes, const Limits& limits);
  Package(std::string name, std::span<const std::uint8_t> bytes);

  const std::string& name() const { return name_; }
  bool contains(const std::string& entry) const;
  // Entry names in name order; folders are not entries.
  std::vector<std::string> entries() const;
  // Throws PackageError naming the entry when it is missing.
  std::shared_ptr<const Bytes> bytes(const std::string& entry) const;
  std::string text(const std::string& entry) const;

 private:
  std::string name_;
  std::map<std::string, std::shared_ptr<const Bytes>> entries_;
};

}  // namespace runtime::module

#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace runtime::system {

// A file written under no name of its own yet: an unnamed file of its folder where the system
// has them (O_TMPFILE), else a hidden named one. Until it is published, nothing shows in the
// folder under the name it will take; a run killed meanwhile leaves at most the hidden file.
class PendingFile {
 public:
  // `name` only names the hidden file where the system has no unnamed ones.
  PendingFile(const std::filesystem::path& folder, const std::string& name);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // The whole bytes; false with errno set when they could not be written.
  bool write(std::span<const std::uint8_t> bytes);
  // The bytes on the disk itself, so that the file survives a power cut once named.
  bool sync();
  // The folder's names on the disk itself: a published name survives a power cut.
  void syncFolder() const;
  // Gives the file its final name unless that name is taken (EEXIST): never overwrites, even
  // when another program takes the name meanwhile. Returns 0 or the error.
  int publish(const std::filesystem::path& path);
  // Gives the file its final name in place of any file of that name: a reader finds the old
  // file or the new one, never half of one. Returns 0 or the error.
  int replace(const std::filesystem::path& path);

 private:
  std::filesystem::path folder_;
  std::string named_;
  int fd_ = -1;
};

}  // namespace runtime::system

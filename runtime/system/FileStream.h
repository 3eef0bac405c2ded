#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace runtime::system {

enum class FileMode {
  READ,    // existing file, from its start
  WRITE,   // created when missing, emptied on open
  APPEND,  // created when missing, every write goes to the end
  UPDATE,  // created when missing, written from its start, the rest kept
};

// An open file. Writes go straight to the operating system (no user-space buffer), so a line
// written before a crash is in the file. Opening for writing makes the missing directories;
// opening for reading takes plain files only (not a directory, pipe or device) and never waits.
// Failures throw std::system_error naming the path.
class FileStream {
 public:
  FileStream() = default;
  FileStream(const std::filesystem::path& path, FileMode mode);
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  ~FileStream();

  void open(const std::filesystem::path& path, FileMode mode);
  bool isOpen() const { return fd_ >= 0; }
  void close();

  void writeBytes(std::span<const std::uint8_t> bytes);
  void writeUTFBytes(std::string_view text);
  // Everything from the current offset to the end; more than maxBytes fails.
  std::vector<std::uint8_t> readAll(std::size_t maxBytes = SIZE_MAX);

 private:
  void requireOpen() const;

  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace runtime::system

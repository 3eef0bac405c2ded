#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "runtime/system/FileStream.h"
#include "runtime/value/ByteArray.h"

namespace runtime::system {

// The app's two base directories and whole-file access. Names that callers pass relative to a
// base directory are confined to it: absolute names and names that climb out with ".." are
// refused with std::invalid_argument.
class Files {
 public:
  // The executable's folder unless overridden (--install-dir).
  static std::filesystem::path installDirectory();
  // An empty path restores the default.
  static void setInstallDirectory(const std::filesystem::path& directory);

  // $XDG_DATA_HOME (or ~/.local/share) / the app id of the descriptor, unless overridden
  // (--storage-dir). Not created until something is written into it.
  static std::filesystem::path storageDirectory();
  static void setStorageDirectory(const std::filesystem::path& directory);

  static std::filesystem::path resolve(const std::filesystem::path& base, std::string_view name);
  static std::filesystem::path inInstallDirectory(std::string_view name);
  static std::filesystem::path inStorageDirectory(std::string_view name);

  // The absolute, normalised form the operating system's own calls take.
  static std::string nativePath(const std::filesystem::path& path);

  static bool exists(const std::filesystem::path& path);
  // The most a whole-file read takes unless told otherwise: the largest package.
  static constexpr std::size_t MAX_READ_BYTES = 256u << 20;

  // Throws std::system_error when the file cannot be read, is not a plain file or holds more
  // than maxBytes.
  static value::ByteArray read(const std::filesystem::path& path,
                               std::size_t maxBytes = MAX_READ_BYTES);
  static void write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    FileMode mode = FileMode::WRITE);
  static void write(const std::filesystem::path& path, std::string_view text,
                    FileMode mode = FileMode::WRITE);

  // Writes the whole file unnamed in its folder, then puts it in place in one step: a reader,
  // or a run cut short, finds the old file or the new one, never half of one, and nothing else.
  static void replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  static void replace(const std::filesystem::path& path, std::string_view text);

  // The user's home folder ($HOME, else the password database).
  static std::filesystem::path homeDirectory();
};

}  // namespace runtime::system

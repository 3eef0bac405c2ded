#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace runtime::system {

// The save-file facility: stores bytes under a suggested name in the user's pictures folder, or
// in the folder a headless run names. It never overwrites: a taken name becomes "name (2).jpg",
// "name (3).jpg", ...
class SaveFile {
 public:
  struct Result {
    bool saved = false;
    std::filesystem::path path;  // where the bytes went
    std::string error;           // why not, when not saved
  };

  static constexpr int MAX_NUMBERED_NAMES = 9999;

  // An empty name picks "picture" with the extension the bytes' format suggests.
  static Result save(std::span<const std::uint8_t> bytes, std::string_view suggestedName = {});

  // The override (headless: the run's output folder), else picturesDirectory().
  static std::filesystem::path directory();
  // An empty path restores the default.
  static void setDirectory(const std::filesystem::path& directory);
  // XDG_PICTURES_DIR from the environment or ~/.config/user-dirs.dirs, else ~/Pictures.
  static std::filesystem::path picturesDirectory();
};

}  // namespace runtime::system

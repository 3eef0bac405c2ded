#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/Image.h"

namespace game {

// The looks the finale saved into a folder, newest first: the files it names "plumerina.jpg",
// "plumerina (2).jpg", "plumerina (3).jpg" and so on, and nothing else. What cannot be read is
// said in the log and left out.
class SavedPictures {
 public:
  // Larger files are no picture the game saved (its largest screens make a few megabytes).
  static constexpr std::uintmax_t MAX_BYTES = 8u << 20;
  // Larger pictures are refused before decoding, which costs four bytes a pixel.
  static constexpr int MAX_SIDE = 2560;

  struct Picture {
    std::filesystem::path path;
    // 1 for "plumerina.jpg", n for "plumerina (n).jpg".
    int number = 0;
    std::uintmax_t size = 0;
    // The file's last change, in nanoseconds of the system clock.
    std::int64_t changed = 0;

    bool operator==(const Picture&) const = default;
  };

  // The number of a saved picture's file name, or nothing for any other name.
  static std::optional<int> numberOf(std::string_view fileName);

  // Newest first (by the file's time, then by number). A missing folder holds none.
  static std::vector<Picture> in(const std::filesystem::path& folder);
  // The picture itself, or nothing when it cannot be read, is too large or is damaged (a file cut
  // short included): said in the log.
  static std::optional<runtime::render::Image> load(const Picture& picture);
};

}  // namespace game

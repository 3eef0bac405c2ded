#pragma once

#include <filesystem>
#include <string>

namespace runtime::display {
class BitmapData;
}

namespace runtime::system {

// The device's photo album, on phone systems only (RuntimeFacts::isPhoneSystem()). Here the
// album is a folder of the app's storage; pictures go in as PNG files under names of their own,
// never over an earlier picture.
class PhotoAlbum {
 public:
  static constexpr const char* FOLDER = "album";
  static constexpr int MAX_PICTURES = 99999;

  struct Result {
    bool saved = false;
    std::filesystem::path path;  // where the picture went
    std::string error;           // why not, when not saved
  };

  static bool supportsAddBitmapData();
  static std::filesystem::path directory();

  // Fails, saying why, where the album is not supported, for a disposed picture, or when the
  // folder cannot take the file.
  Result addBitmapData(const display::BitmapData& picture);
};

}  // namespace runtime::system

/*
 * Saves a picture as a PNG into a folder of the app's storage, provided the system's name counts
 * as a phone's. The picture is encoded before the folder is made, so an encoding that throws
 * leaves nothing on disk. Exceptions from any of these steps come back as the result's error text.
 */
#include "runtime/system/PhotoAlbum.h"

#include <cstdio>
#include <exception>
#include <system_error>

#include "runtime/display/BitmapData.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/system/Files.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {

bool PhotoAlbum::supportsAddBitmapData() { return RuntimeFacts::isPhoneSystem(); }

std::filesystem::path PhotoAlbum::directory() { return Files::inStorageDirectory(FOLDER); }

PhotoAlbum::Result PhotoAlbum::addBitmapData(const display::BitmapData& picture) {
  Result result;
  if (!supportsAddBitmapData()) {
    result.error = "this system has no photo album";
    return result;
  }
  try {
    const auto png = render::PngEncoder::encode(picture.image());
    const std::filesystem::path folder = directory();
    std::filesystem::create_directories(folder);
    // Takes the lowest free number, so gaps are refilled: with 1 and 3 present, the next picture
    // is IMG_0002.png. The four digits are a minimum; 10000 gives IMG_10000.png.
    for (int number = 1; number <= MAX_PICTURES; ++number) {
      char name[32];
      std::snprintf(name, sizeof(name), "IMG_%04d.png", number);
      const std::filesystem::path path = folder / name;
      if (Files::exists(path)) continue;
      Files::write(path, png);
      result.saved = true;
      result.path = path;
      return result;
    }
    result.error = "the album is full";
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace runtime::system

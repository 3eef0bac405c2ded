#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/SavedPictures.h"
#include "runtime/render/Image.h"

namespace game {

// Small copies of the saved pictures, made once and kept as JPEG files in a folder of the app's
// storage. A kept copy is named after its picture's number, size and time, so a picture changed
// or replaced under the same name is made afresh.
class ThumbnailCache {
 public:
  static constexpr int WIDTH = 168;
  static constexpr int HEIGHT = 126;
  static constexpr int QUALITY = 85;

  // An empty folder keeps nothing: every thumbnail is made afresh.
  explicit ThumbnailCache(std::filesystem::path folder);

  // The picture fitted into WIDTH x HEIGHT, from the kept copy when there is one; nothing when
  // the picture cannot be read (said in the log).
  std::optional<runtime::render::Image> thumbnail(const SavedPictures::Picture& picture) const;
  // Removes the kept copies of pictures that are no longer among these.
  void keepOnly(const std::vector<SavedPictures::Picture>& pictures) const;

  // The picture fitted into width x height, its proportions kept.
  static runtime::render::Image fitted(const runtime::render::Image& picture, int width,
                                       int height);

 private:
  std::filesystem::path keptCopy(const SavedPictures::Picture& picture) const;

  std::filesystem::path folder_;
};

}  // namespace game

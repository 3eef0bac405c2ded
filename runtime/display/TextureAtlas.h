#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/geom/Rectangle.h"

namespace runtime::display {

class BitmapData;

// Named regions of one picture, as a GPU scene keeps its textures. The description is the
// usual XML of named sub-images:
//   <TextureAtlas><SubTexture name="giftbox0001" x="0" y="0" width="96" height="96"/>...
class TextureAtlas {
 public:
  struct Texture {
    std::string name;
    std::shared_ptr<const BitmapData> atlas;
    geom::Rectangle region;

    // The region's pixels as a picture of their own.
    std::shared_ptr<BitmapData> pixels() const;
  };

  explicit TextureAtlas(std::shared_ptr<const BitmapData> picture);
  // std::invalid_argument for a description that is not such XML or names a region outside
  // the picture.
  TextureAtlas(std::shared_ptr<const BitmapData> picture, const std::string& description);

  // Adds or replaces a region; std::invalid_argument when it leaves the picture.
  void addRegion(const std::string& name, const geom::Rectangle& region);
  std::optional<Texture> getTexture(const std::string& name) const;
  // The regions whose names begin with the prefix, in name order.
  std::vector<Texture> getTextures(const std::string& prefix = "") const;
  const std::shared_ptr<const BitmapData>& picture() const { return picture_; }

 private:
  std::shared_ptr<const BitmapData> picture_;
  std::map<std::string, geom::Rectangle> regions_;
};

}  // namespace runtime::display

/*
 * Keeps a sorted map from names to rectangles within one shared picture. Regions come from an XML
 * description or from direct calls, and both go through addRegion(), which checks the bounds.
 * Lookups return textures that share ownership of the picture, so they stay usable after the atlas
 * is gone; pixels are copied only when pixels() is called.
 */
#include "runtime/display/TextureAtlas.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "runtime/display/BitmapData.h"

namespace runtime::display {

std::shared_ptr<BitmapData> TextureAtlas::Texture::pixels() const {
  auto picture = std::make_shared<BitmapData>(
      static_cast<int>(region.width), static_cast<int>(region.height), atlas->transparent(), 0);
  picture->copyPixels(*atlas, region, geom::Point{0, 0});
  return picture;
}

TextureAtlas::TextureAtlas(std::shared_ptr<const BitmapData> picture)
    : picture_(std::move(picture)) {
  if (!picture_) throw std::invalid_argument("a texture atlas needs a picture");
}

// The delegated constructor runs first, so picture_ is known to be set when addRegion() compares
// against its size.
TextureAtlas::TextureAtlas(std::shared_ptr<const BitmapData> picture,
                           const std::string& description)
    : TextureAtlas(std::move(picture)) {
  pugi::xml_document document;
  if (!document.load_string(description.c_str())) {
    throw std::invalid_argument("the atlas description is not XML");
  }
  const pugi::xml_node root = document.child("TextureAtlas");
  if (!root) throw std::invalid_argument("the atlas description has no TextureAtlas element");
  for (const pugi::xml_node sub : root.children("SubTexture")) {
    const std::string name = sub.attribute("name").as_string();
    if (name.empty()) throw std::invalid_argument("a SubTexture without a name");
    // An absent attribute reads as 0: a missing x or y means the picture's edge, while a missing
    // width or height is refused by addRegion(). A repeated name replaces the earlier region.
    addRegion(name, {sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                     sub.attribute("width").as_double(), sub.attribute("height").as_double()});
  }
}

void TextureAtlas::addRegion(const std::string& name, const geom::Rectangle& region) {
  // A region may touch the far edge: in a picture 128 wide, x 96 with width 32 passes and width 33
  // throws.
  if (region.x < 0 || region.y < 0 || region.width < 1 || region.height < 1 ||
      region.x + region.width > picture_->width() ||
      region.y + region.height > picture_->height()) {
    throw std::invalid_argument("the region \"" + name + "\" lies outside the atlas");
  }
  regions_[name] = region;
}

std::optional<TextureAtlas::Texture> TextureAtlas::getTexture(const std::string& name) const {
  const auto found = regions_.find(name);
  if (found == regions_.end()) return std::nullopt;
  return Texture{name, picture_, found->second};
}

std::vector<TextureAtlas::Texture> TextureAtlas::getTextures(const std::string& prefix) const {
  std::vector<Texture> textures;
  // Names sharing a prefix are neighbours in the sorted map, so the walk stops at the first
  // mismatch. The order is by character, which puts "a10" before "a2".
  for (auto it = regions_.lower_bound(prefix);
       it != regions_.end() && it->first.starts_with(prefix); ++it) {
    textures.push_back(Texture{it->first, picture_, it->second});
  }
  return textures;
}

}  // namespace runtime::display

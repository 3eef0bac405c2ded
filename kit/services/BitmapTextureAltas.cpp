/*
 * Finds named regions in one atlas and remembers the pixels cut for each name. getBitmap wraps
 * those pixels in a new picture on every call, so several pictures can rest on the same data.
 */
#include "kit/services/BitmapTextureAltas.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"

namespace kit::services {

BitmapTextureAltas::BitmapTextureAltas(std::shared_ptr<const runtime::display::BitmapData> source,
                                       const std::string& description)
    : atlas_(std::move(source), description) {}

std::optional<runtime::geom::Rectangle> BitmapTextureAltas::getRect(const std::string& name) const {
  const auto texture = atlas_.getTexture(name);
  if (!texture) return std::nullopt;
  return texture->region;
}

std::shared_ptr<runtime::display::BitmapData> BitmapTextureAltas::getBitmapData(
    const std::string& name) {
  if (const auto cut = cut_.find(name); cut != cut_.end()) return cut->second;
  const auto texture = atlas_.getTexture(name);
  // Leaving before the map is written keeps unknown names out of it.
  if (!texture) return nullptr;
  return cut_[name] = texture->pixels();
}

std::shared_ptr<runtime::display::Bitmap> BitmapTextureAltas::getBitmap(const std::string& name) {
  // Pictures of one name share these pixels, so a change drawn into them shows in all of those
  // pictures.
  auto pixels = getBitmapData(name);
  return pixels ? std::make_shared<runtime::display::Bitmap>(std::move(pixels), true) : nullptr;
}

}  // namespace kit::services

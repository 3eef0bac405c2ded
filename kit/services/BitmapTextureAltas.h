#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/TextureAtlas.h"

namespace runtime::display {
class Bitmap;
class BitmapData;
}  // namespace runtime::display

namespace kit::services {

// The joypad's texture atlas: named rectangles of one picture, each cut out once on its first
// request and shared by every later one. [sic: the system's own spelling]
class BitmapTextureAltas {
 public:
  // The description is the usual XML of named sub-images; std::invalid_argument when it is not.
  BitmapTextureAltas(std::shared_ptr<const runtime::display::BitmapData> source,
                     const std::string& description);

  // A new picture over the named pixels, smoothed; null for a name the atlas lacks.
  std::shared_ptr<runtime::display::Bitmap> getBitmap(const std::string& name);
  std::optional<runtime::geom::Rectangle> getRect(const std::string& name) const;
  // The named pixels, cut on the first request; null for a name the atlas lacks.
  std::shared_ptr<runtime::display::BitmapData> getBitmapData(const std::string& name);

 private:
  runtime::display::TextureAtlas atlas_;
  std::map<std::string, std::shared_ptr<runtime::display::BitmapData>> cut_;
};

}  // namespace kit::services

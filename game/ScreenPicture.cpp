/*
 * Renders a display object into a fixed-size bitmap and compresses it.
 */
#include "game/ScreenPicture.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/render/JpegEncoder.h"

namespace game {

std::vector<std::uint8_t> ScreenPicture::jpeg(const runtime::display::DisplayObject& object) {
  // False asks for an opaque bitmap, as JPEG has no alpha channel.
  runtime::display::BitmapData picture(WIDTH, HEIGHT, false, BACKGROUND);
  picture.draw(object, {}, true);
  return runtime::render::JpegEncoder(QUALITY).encode(picture.image());
}

}  // namespace game

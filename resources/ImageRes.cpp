#include "resources/ImageRes.h"

#include "resources/callLater.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/render/ImageDecoder.h"

namespace resources {

ImageRes::ImageRes(std::string path) : LibRes(std::move(path)) {}

ImageRes::~ImageRes() = default;

bool ImageRes::dispose() {
  if (bitmapData) bitmapData->dispose();
  bitmapData.reset();
  return LibRes::dispose();
}

void ImageRes::decode() {
  // Decoded on the next frame, as modules are, so the picture's callback never runs inside the
  // load's own completion.
  auto self = std::static_pointer_cast<ImageRes>(shared_from_this());
  callLater([self] {
    try {
      runtime::render::Image image = runtime::render::ImageDecoder().decode(
          self->data ? self->data->view() : std::span<const std::uint8_t>());
      self->bitmapData = std::make_shared<runtime::display::BitmapData>(std::move(image));
    } catch (const std::exception& error) {
      self->failDecoding(error.what());
      return;
    }
    self->content = std::make_shared<runtime::display::Bitmap>(self->bitmapData, true);
    self->finishDecoding();
  });
}

}  // namespace resources

#include "runtime/render/PngEncoder.h"

#include <png.h>

#include <bit>
#include <string>

#include "runtime/render/ImageError.h"

namespace runtime::render {

std::vector<std::uint8_t> PngEncoder::encode(const Image& image) {
  if (image.empty() || image.width() == 0 || image.height() == 0) {
    throw ImageError("cannot encode an empty picture");
  }
  cairo_surface_flush(image.surface());
  const bool opaque = image.isOpaque();
  const int channels = opaque ? 3 : 4;
  const int width = image.width();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * image.height() * channels);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint32_t* line = image.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = Image::unpremultiply(line[x]);
      *out++ = static_cast<std::uint8_t>(argb >> 16);
      *out++ = static_cast<std::uint8_t>(argb >> 8);
      *out++ = static_cast<std::uint8_t>(argb);
      if (!opaque) *out++ = static_cast<std::uint8_t>(argb >> 24);
    }
  }

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(image.height());
  png.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw ImageError(std::string("PNG encoding failed: ") + png.message);
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw ImageError(std::string("PNG encoding failed: ") + png.message);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace runtime::render

#include "runtime/render/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>

#include "runtime/render/ImageError.h"

namespace runtime::render {

namespace {

// Screenshots are written during play, where a stall shows. Unfiltered rows at level 3 encode
// the game's flat-coloured art faster than any of PNG's filters and into smaller files (with
// the sub filter: a third longer, a fifth larger).
constexpr int COMPRESSION_LEVEL = 3;

// Shared by the write and error callbacks. The fixed array lets an error be recorded without
// allocating, even when memory has run out.
struct Output {
  std::vector<std::uint8_t>* bytes;
  char error[200];
};

void writeBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  bool full = false;
  try {
    output->bytes->insert(output->bytes->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  // Raised outside the handler: png_error() leaves by longjmp, which must not skip the end of a
  // catch block. The exception itself must not pass through libpng's C frames.
  if (full) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

void onError(png_structp png, png_const_charp message) {
  auto* output = static_cast<Output*>(png_get_error_ptr(png));
  std::snprintf(output->error, sizeof output->error, "%s", message);
  // libpng requires that an error handler does not return.
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Row y of the picture as the file's RGB or RGBA bytes.
void convertRow(const Image& image, int y, bool opaque, std::uint8_t* out) {
  const std::uint32_t* line = image.row(y);
  const int width = image.width();
  if (opaque) {
    for (int x = 0; x < width; ++x) {
      *out++ = static_cast<std::uint8_t>(line[x] >> 16);
      *out++ = static_cast<std::uint8_t>(line[x] >> 8);
      *out++ = static_cast<std::uint8_t>(line[x]);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    const std::uint32_t argb = Image::unpremultiply(line[x]);
    *out++ = static_cast<std::uint8_t>(argb >> 16);
    *out++ = static_cast<std::uint8_t>(argb >> 8);
    *out++ = static_cast<std::uint8_t>(argb);
    *out++ = static_cast<std::uint8_t>(argb >> 24);
  }
}

// Only trivially destructible locals here: libpng reports errors by longjmp. Rows are converted
// one at a time into `row`, so no copy of the whole picture is made.
bool writePng(Output& output, const Image& image, bool opaque, std::uint8_t* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &output, writeBytes, flushNothing);
  png_set_compression_level(png, COMPRESSION_LEVEL);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    convertRow(image, y, opaque, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::encode(const Image& image) {
  if (image.empty() || image.width() == 0 || image.height() == 0) {
    throw ImageError("cannot encode an empty picture");
  }
  cairo_surface_flush(image.surface());
  const bool opaque = image.isOpaque();
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width()) * (opaque ? 3 : 4));
  std::vector<std::uint8_t> bytes;
  Output output{&bytes, "out of memory"};
  if (!writePng(output, image, opaque, row.data())) {
    throw ImageError(std::string("PNG encoding failed: ") + output.error);
  }
  return bytes;
}

}  // namespace runtime::render

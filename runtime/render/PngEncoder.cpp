/*
 * Writes an image as an 8-bit PNG in memory. encode() first unpacks the pixels into plain RGB or
 * RGBA rows, then writePng() drives libpng, whose callbacks append to the output vector. Errors
 * jump back to writePng(), which returns false with the text in Output, and encode() turns that
 * into an ImageError.
 */
#include "runtime/render/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>

#include "runtime/render/ImageError.h"

namespace runtime::render {

namespace {

// Fast compression and one filter: screenshots are written during play, where a stall shows.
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

// Only trivially destructible locals here: libpng reports errors by longjmp.
bool writePng(Output& output, png_bytepp rows, png_uint_32 width, png_uint_32 height, bool alpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Both pointers are set before setjmp and unchanged after it, so they are still valid when an
  // error returns here a second time. Destroying accepts a null info.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &output, writeBytes, flushNothing);
  png_set_compression_level(png, COMPRESSION_LEVEL);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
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
  // Without translucent pixels the alpha channel is dropped, saving a quarter of the raw bytes.
  const bool opaque = image.isOpaque();
  const int channels = opaque ? 3 : 4;
  const int width = image.width();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> pixels(rowBytes * image.height());
  std::vector<png_bytep> rows(image.height());
  for (int y = 0; y < image.height(); ++y) {
    const std::uint32_t* line = image.row(y);
    std::uint8_t* out = rows[y] = pixels.data() + rowBytes * y;
    for (int x = 0; x < width; ++x) {
      // PNG wants straight colour; at full alpha the premultiplied word is already that.
      const std::uint32_t argb = opaque ? line[x] : Image::unpremultiply(line[x]);
      *out++ = static_cast<std::uint8_t>(argb >> 16);
      *out++ = static_cast<std::uint8_t>(argb >> 8);
      *out++ = static_cast<std::uint8_t>(argb);
      if (!opaque) *out++ = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  std::vector<std::uint8_t> bytes;
  // The preset text is what gets reported if libpng cannot create its structures and no error
  // callback has run.
  Output output{&bytes, "out of memory"};
  if (!writePng(output, rows.data(), static_cast<png_uint_32>(width),
                static_cast<png_uint_32>(image.height()), !opaque)) {
    throw ImageError(std::string("PNG encoding failed: ") + output.error);
  }
  return bytes;
}

}  // namespace runtime::render

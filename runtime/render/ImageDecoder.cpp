/*
 * Turns compressed picture bytes into premultiplied images. The leading bytes pick the format, a
 * header probe gives the size, and checkSize() rejects it before the surface is allocated. PNG and
 * JPEG data is then decoded straight into the surface, while GIF data passes through a temporary
 * RGBA buffer. Failures surface as ImageError, and the small owner types release library state
 * when one is thrown.
 */
#include "runtime/render/ImageDecoder.h"

#include <png.h>
#include <stb/stb_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "runtime/render/ImageError.h"

namespace runtime::render {

namespace {

// A 0xAARRGGBB word lies in memory as B, G, R, A on a little-endian host and as A, R, G, B on a
// big-endian one, so this selects the library pixel format that needs no swapping afterwards.
constexpr bool LITTLE_ENDIAN_HOST = std::endian::native == std::endian::little;

bool startsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t length) {
  // The length is compared first, so input shorter than the magic is never read past its end.
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// Owns a decompressor for one scope. Creation can fail and leave the handle null, which the
// destructor allows for.
struct TjHandle {
  tjhandle handle = tjInitDecompress();
  ~TjHandle() {
    if (handle) tjDestroy(handle);
  }
};

struct PngReader {
  png_image image{};
  // libpng's simplified API requires the version to be set before reading begins; the rest of the
  // struct must be zero. The destructor frees the read state when decoding stops half way.
  PngReader() { image.version = PNG_IMAGE_VERSION; }
  ~PngReader() { png_image_free(&image); }
};

// PNG stores straight alpha while cairo expects premultiplied colour, so this runs once, after the
// whole picture has been read. A second run would darken translucent pixels.
void premultiplyInPlace(Image& image) {
  for (int y = 0; y < image.height(); ++y) {
    std::uint32_t* line = image.row(y);
    for (int x = 0; x < image.width(); ++x) line[x] = Image::premultiply(line[x]);
  }
  image.markDirty();
}

std::uint32_t bigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The signature is followed by the IHDR chunk: length 13, "IHDR", width, height.
std::optional<ImageDecoder::Size> probePng(std::span<const std::uint8_t> bytes) {
  // 8 signature bytes, 4 of chunk length, 4 of chunk type, then 4 each for width and height: 24 in
  // all.
  constexpr std::size_t IHDR_END = 24;
  if (bytes.size() < IHDR_END || bigEndian(bytes.data() + 8) != 13 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  const std::uint32_t width = bigEndian(bytes.data() + 16);
  const std::uint32_t height = bigEndian(bytes.data() + 20);
  // The fields are unsigned 32-bit. Capping them keeps a claim such as 0x80000000 from turning
  // into a negative int; it becomes 2147483647 and fails the default limit as too large.
  constexpr auto MAX = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  return ImageDecoder::Size{static_cast<int>(std::min(width, MAX)),
                            static_cast<int>(std::min(height, MAX))};
}

std::optional<ImageDecoder::Size> probeJpeg(std::span<const std::uint8_t> bytes) {
  TjHandle tj;
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (!tj.handle || tjDecompressHeader3(tj.handle, bytes.data(), bytes.size(), &width, &height,
                                        &subsampling, &colorspace) != 0) {
    return std::nullopt;
  }
  return ImageDecoder::Size{width, height};
}

}  // namespace

ImageDecoder::ImageDecoder(int maxWidth, int maxHeight)
    : maxWidth_(maxWidth), maxHeight_(maxHeight) {}

ImageDecoder::Format ImageDecoder::sniff(std::span<const std::uint8_t> bytes) {
  // The full eight-byte signature is matched, including the line-ending bytes that a text-mode
  // transfer would alter.
  if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return Format::PNG;
  if (startsWith(bytes, "\xff\xd8\xff", 3)) return Format::JPEG;
  if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6)) return Format::GIF;
  return Format::UNKNOWN;
}

std::optional<ImageDecoder::Size> ImageDecoder::probe(std::span<const std::uint8_t> bytes) {
  switch (sniff(bytes)) {
    case Format::PNG:
      return probePng(bytes);
    case Format::JPEG:
      return probeJpeg(bytes);
    case Format::GIF: {
      int width = 0, height = 0, components = 0;
      // stb takes the length as an int, so longer input is refused before the cast. decodeGif()
      // relies on this check for its own cast.
      if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
          !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                 &components)) {
        return std::nullopt;
      }
      return Size{width, height};
    }
    case Format::UNKNOWN:
      break;
  }
  return std::nullopt;
}

Image ImageDecoder::decode(std::span<const std::uint8_t> bytes) const {
  switch (sniff(bytes)) {
    case Format::PNG:
      return decodePng(bytes);
    case Format::JPEG:
      return decodeJpeg(bytes);
    case Format::GIF:
      return decodeGif(bytes);
    case Format::UNKNOWN:
      break;
  }
  throw ImageError("unknown picture format");
}

void ImageDecoder::checkSize(Size size) const {
  if (size.width <= 0 || size.height <= 0) throw ImageError("picture has no pixels");
  // The limits are inclusive: with the defaults 4096 passes and 4097 throws, so a surface takes at
  // most 4096 * 4096 * 4 bytes, or 64 MiB.
  if (size.width > maxWidth_ || size.height > maxHeight_) {
    throw ImageError("picture of " + std::to_string(size.width) + " x " +
                     std::to_string(size.height) + " pixels is over the limit of " +
                     std::to_string(maxWidth_) + " x " + std::to_string(maxHeight_));
  }
}

Image ImageDecoder::decodePng(std::span<const std::uint8_t> bytes) const {
  const std::optional<Size> size = probePng(bytes);
  if (!size) throw ImageError("broken PNG header");
  checkSize(*size);
  PngReader reader;
  if (!png_image_begin_read_from_memory(&reader.image, bytes.data(), bytes.size())) {
    throw ImageError(std::string("broken PNG: ") + reader.image.message);
  }
  // Read straight into the surface in the byte order of a native 0xAARRGGBB word.
  reader.image.format = LITTLE_ENDIAN_HOST ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  // The limits were checked against the size read by probePng(), and the surface is made from it.
  // libpng writes by its own idea of the size, so the two must agree before it gets the buffer.
  if (static_cast<int>(reader.image.width) != size->width ||
      static_cast<int>(reader.image.height) != size->height) {
    throw ImageError("broken PNG header");
  }
  Image image(size->width, size->height);
  cairo_surface_flush(image.surface());
  // With 8-bit channels libpng counts the row stride in bytes, as cairo does. A positive stride
  // puts the top row first.
  if (!png_image_finish_read(&reader.image, nullptr, image.row(0), image.stride(), nullptr)) {
    throw ImageError(std::string("broken PNG: ") + reader.image.message);
  }
  premultiplyInPlace(image);
  return image;
}

Image ImageDecoder::decodeJpeg(std::span<const std::uint8_t> bytes) const {
  const std::optional<Size> size = probeJpeg(bytes);
  if (!size) throw ImageError("broken JPEG header");
  checkSize(*size);
  TjHandle tj;
  Image image(size->width, size->height);
  cairo_surface_flush(image.surface());
  // TurboJPEG fills the alpha byte with 255, and opaque pixels are the same premultiplied or not,
  // so no conversion follows.
  const int format = LITTLE_ENDIAN_HOST ? TJPF_BGRA : TJPF_ARGB;
  // Scan limit: a progressive file of endless scans would otherwise spin for minutes.
  if (tjDecompress2(tj.handle, bytes.data(), bytes.size(),
                    reinterpret_cast<unsigned char*>(image.row(0)), size->width, image.stride(),
                    size->height, format, TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(tj.handle) != TJERR_WARNING) {
    // A warning also makes the call return non-zero, but leaves a usable picture, for instance
    // from a truncated file. Only harder errors reach this throw.
    throw ImageError(std::string("broken JPEG: ") + tjGetErrorStr2(tj.handle));
  }
  image.markDirty();
  return image;
}

Image ImageDecoder::decodeGif(std::span<const std::uint8_t> bytes) const {
  const std::optional<Size> size = probe(bytes);
  if (!size) throw ImageError("broken GIF header");
  checkSize(*size);
  int width = 0, height = 0, components = 0;
  // The final 4 asks for RGBA whatever the file holds. The owner frees the buffer even if a later
  // size check or allocation throws.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &components, 4),
      &stbi_image_free);
  if (!pixels) throw ImageError(std::string("broken GIF: ") + stbi_failure_reason());
  // The loader reports its own size, which is what the surface and loops below use, so it is held
  // to the limits too.
  checkSize({width, height});
  Image image(width, height);
  cairo_surface_flush(image.surface());
  for (int y = 0; y < height; ++y) {
    const stbi_uc* source = pixels.get() + static_cast<std::size_t>(y) * width * 4;
    std::uint32_t* line = image.row(y);
    for (int x = 0; x < width; ++x, source += 4) {
      // stb delivers bytes in R, G, B, A order; building the word by shifts gives the same value
      // on either byte order.
      line[x] = Image::premultiply(static_cast<std::uint32_t>(source[3]) << 24 |
                                   static_cast<std::uint32_t>(source[0]) << 16 |
                                   static_cast<std::uint32_t>(source[1]) << 8 | source[2]);
    }
  }
  image.markDirty();
  return image;
}

}  // namespace runtime::render

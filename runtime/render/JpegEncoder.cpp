/*
 * Compresses an image to JPEG in memory with TurboJPEG. The constructor fixes a valid quality, and
 * encode() hands the surface's rows directly to the library, then copies the result into a vector.
 */
#include "runtime/render/JpegEncoder.h"

#include <turbojpeg.h>

#include <bit>
#include <stdexcept>
#include <string>

#include "runtime/render/ImageError.h"

namespace runtime::render {

namespace {

// Full-resolution colour keeps thin coloured edges (make-up, text) crisp at high quality.
constexpr int FULL_CHROMA_QUALITY = 90;

}  // namespace

JpegEncoder::JpegEncoder(int quality) : quality_(quality) {
  if (quality < MIN_QUALITY || quality > MAX_QUALITY) {
    throw std::invalid_argument("JPEG quality " + std::to_string(quality) + " is outside 1 to 100");
  }
}

std::vector<std::uint8_t> JpegEncoder::encode(const Image& image) const {
  // A picture can have a surface and still measure zero, so both dimensions are tested besides
  // empty().
  if (image.empty() || image.width() == 0 || image.height() == 0) {
    throw ImageError("cannot encode an empty picture");
  }
  tjhandle handle = tjInitCompress();
  if (!handle) throw ImageError("JPEG encoder unavailable");
  cairo_surface_flush(image.surface());
  // Premultiplied colour with the alpha byte ignored is the picture over black.
  const int format = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // The default 80 halves colour resolution in both directions (4:2:0); 90 and above keep it whole
  // (4:4:4).
  const int subsampling = quality_ >= FULL_CHROMA_QUALITY ? TJSAMP_444 : TJSAMP_420;
  // The null pointer and zero size make TurboJPEG allocate the output, which must go back through
  // tjFree().
  const int status = tjCompress2(handle, reinterpret_cast<const unsigned char*>(image.row(0)),
                                 image.width(), image.stride(), image.height(), format, &jpeg,
                                 &size, subsampling, quality_, TJFLAG_ACCURATEDCT);
  // The message is copied while the handle still exists, since tjDestroy() ends its life.
  std::string error = status != 0 ? tjGetErrorStr2(handle) : "";
  tjDestroy(handle);
  if (status != 0) {
    tjFree(jpeg);
    throw ImageError("JPEG encoding failed: " + error);
  }
  std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  return bytes;
}

}  // namespace runtime::render

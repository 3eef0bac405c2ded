// The picture decoder: any bytes decode within the size limit or fail with an ImageError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/render/ImageDecoder.h"
#include "runtime/render/ImageError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using runtime::render::ImageDecoder;
  const std::span<const std::uint8_t> bytes(data, size);
  ImageDecoder::probe(bytes);
  try {
    const auto image = ImageDecoder().decode(bytes);
    if (image.width() > ImageDecoder::DEFAULT_MAX_WIDTH ||
        image.height() > ImageDecoder::DEFAULT_MAX_HEIGHT) {
      std::abort();
    }
  } catch (const runtime::render::ImageError&) {
  }
  return 0;
}

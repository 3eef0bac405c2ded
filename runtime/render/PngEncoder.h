#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/Image.h"

namespace runtime::render {

// Writes a picture as a PNG file; an opaque picture is written without its alpha channel.
class PngEncoder {
 public:
  // Throws ImageError for an empty picture.
  static std::vector<std::uint8_t> encode(const Image& image);
};

}  // namespace runtime::render

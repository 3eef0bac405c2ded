#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/Image.h"

namespace runtime::render {

// Writes a picture as a baseline JPEG file. JPEG has no alpha: translucent pixels come out as
// they would over black, so callers that want another background draw onto it first.
class JpegEncoder {
 public:
  static constexpr int MIN_QUALITY = 1;
  static constexpr int MAX_QUALITY = 100;

  // Throws std::invalid_argument for a quality outside 1-100 and ImageError for an empty picture.
  explicit JpegEncoder(int quality = 80);

  std::vector<std::uint8_t> encode(const Image& image) const;

 private:
  int quality_;
};

}  // namespace runtime::render

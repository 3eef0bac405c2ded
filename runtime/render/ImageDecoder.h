#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/render/Image.h"

namespace runtime::render {

// Decodes PNG, JPEG and the first frame of a GIF. The size of a picture is read from its header
// and checked against the limits before any pixel memory is allocated, so a small file cannot
// claim gigabytes.
class ImageDecoder {
 public:
  enum class Format { UNKNOWN, PNG, JPEG, GIF };
  struct Size {
    int width = 0;
    int height = 0;
  };

  // Ample for any picture the app loads (the largest, the promotion icon sheet, is 1024 x 768);
  // decoding a GIF costs about nine bytes a pixel, so a few bytes cannot claim gigabytes.
  static constexpr int DEFAULT_MAX_WIDTH = 4096;
  static constexpr int DEFAULT_MAX_HEIGHT = 4096;

  explicit ImageDecoder(int maxWidth = DEFAULT_MAX_WIDTH, int maxHeight = DEFAULT_MAX_HEIGHT);

  static Format sniff(std::span<const std::uint8_t> bytes);
  // The dimensions the header claims, or nothing when the header cannot be read.
  static std::optional<Size> probe(std::span<const std::uint8_t> bytes);

  // Throws ImageError for an unknown format, broken data or a picture over the limits.
  Image decode(std::span<const std::uint8_t> bytes) const;

 private:
  void checkSize(Size size) const;
  Image decodePng(std::span<const std::uint8_t> bytes) const;
  Image decodeJpeg(std::span<const std::uint8_t> bytes) const;
  Image decodeGif(std::span<const std::uint8_t> bytes) const;

  int maxWidth_;
  int maxHeight_;
};

}  // namespace runtime::render

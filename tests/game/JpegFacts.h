#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/render/Image.h"
#include "runtime/render/ImageDecoder.h"

namespace tests::game {

// What a JPEG file's markers say: its frame types, size and quantisation values.
struct JpegFacts {
  std::vector<std::uint8_t> frameMarkers;  // the SOFn codes (0xC0 is baseline)
  int width = 0;
  int height = 0;
  std::vector<int> quantisation;  // every entry of every table

  static std::vector<std::uint8_t> read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static JpegFacts of(const std::vector<std::uint8_t>& bytes) {
    JpegFacts facts;
    std::size_t at = 2;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return facts;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
      const std::uint8_t marker = bytes[at + 1];
      const std::size_t length = bytes[at + 2] << 8 | bytes[at + 3];
      const std::uint8_t* segment = bytes.data() + at + 4;
      if (marker == 0xDA) break;  // the scan follows
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        facts.frameMarkers.push_back(marker);
        facts.height = segment[1] << 8 | segment[2];
        facts.width = segment[3] << 8 | segment[4];
      }
      if (marker == 0xDB) {
        for (std::size_t i = 0; i + 1 < length - 2;) {
          const bool wide = segment[i] >> 4;
          ++i;
          for (int k = 0; k < 64; ++k, i += wide ? 2 : 1) {
            facts.quantisation.push_back(wide ? segment[i] << 8 | segment[i + 1] : segment[i]);
          }
        }
      }
      at += 2 + length;
    }
    return facts;
  }
};

// The mean difference of the colour channels of two pictures of one size, over a region.
inline double meanDifference(const runtime::render::Image& a, const runtime::render::Image& b,
                             int x0, int y0, int x1, int y1) {
  double sum = 0;
  long count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = a.pixel32(x, y);
      const std::uint32_t q = b.pixel32(x, y);
      for (int shift = 0; shift <= 16; shift += 8) {
        sum +=
            std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        ++count;
      }
    }
  }
  return sum / count;
}

}  // namespace tests::game

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace runtime::module {

// Small valid assets and packages built in memory for the tests.
class TestAssets {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // A 100 x 50 drawing with the elements "left" (a red square at 10, 10) and "right".
  static std::string svg();
  // An opaque picture of the given size and colour.
  static Bytes png(int width, int height, std::uint32_t argb);
  // A mono 16-bit WAV of `frames` samples at 8000 Hz.
  static Bytes wav(int frames);
  // A package of library.json and the assets the tests' libraries name, plus `extra` entries
  // (which replace those of the same name).
  static Bytes package(const std::string& libraryJson,
                       const std::map<std::string, Bytes>& extra = {});
  static Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
};

}  // namespace runtime::module

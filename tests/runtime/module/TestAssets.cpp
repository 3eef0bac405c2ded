/*
 * Makes the SVG, PNG and WAV data that tests load, and bundles them into a zip package with a
 * given library.json. The WAV is written byte by byte, while the picture and the package go
 * through the runtime's own encoder and writer.
 */
#include "tests/runtime/module/TestAssets.h"

#include "runtime/module/PackageWriter.h"
#include "runtime/render/Image.h"
#include "runtime/render/PngEncoder.h"

namespace runtime::module {

std::string TestAssets::svg() {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
         R"(<rect id="left" x="10" y="10" width="20" height="20" fill="#ff0000"/>)"
         R"(<circle id="right" cx="75" cy="25" r="15" fill="#0000ff"/></svg>)";
}

TestAssets::Bytes TestAssets::png(int width, int height, std::uint32_t argb) {
  render::Image image(width, height);
  image.fill(argb);
  return render::PngEncoder::encode(image);
}

TestAssets::Bytes TestAssets::wav(int frames) {
  Bytes out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Copies exactly four characters, which is why "fmt " needs its trailing space.
  auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
  std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
  tag("RIFF");
  // This size counts all that follows it: 36 more header bytes and the samples, so 800 frames give
  // 36 + 1600 = 1636.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes per second: 8000 frames of 2 bytes.
  u32(16000);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  // A sawtooth that climbs from 0 to 15000 and starts again every 16 frames, which is 500 Hz at
  // this rate.
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 16) * 1000));
  return out;
}

TestAssets::Bytes TestAssets::package(const std::string& libraryJson,
                                      const std::map<std::string, Bytes>& extra) {
  PackageWriter writer;
  writer.add("library.json", libraryJson);
  writer.add("art/shapes.svg", svg());
  writer.add("img/red.png", png(4, 2, 0xFFFF0000));
  writer.add("audio/beep.wav", wav(800));
  for (const auto& [entry, data] : extra) writer.add(entry, data);
  return writer.finish();
}

}  // namespace runtime::module

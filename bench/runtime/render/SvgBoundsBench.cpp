// Outside SVG documents made and drawn whole, as the game draws a publisher's art: the seeds of
// the SVG fuzz corpus, which ask for unbounded work and must be bounded or refused, and
// documents at the bounds, the slowest the sanitizer lets through; and the sanitizer's own cost
// on the shipped art.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "runtime/render/Image.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/SvgDocument.h"
#include "runtime/render/SvgSanitizer.h"

namespace runtime::render {
namespace {

void drawDocument(benchmark::State& state, const std::string& text) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  bool refused = false;
  for (auto _ : state) {
    try {
      const SvgDocument document(bytes);
      Image target(64, 64);
      cairo_t* cr = cairo_create(target.surface());
      document.render(cr, "");
      cairo_destroy(cr);
    } catch (const ImageError& error) {
      if (!refused) state.SetLabel(error.what());
      refused = true;
    }
  }
  state.counters["refused"] = refused;
}

std::string repeated(const std::string& text, int count) {
  std::string copies;
  for (int i = 0; i < count; ++i) copies += text;
  return copies;
}

std::string document(int side, const std::string& body) {
  const std::string size = std::to_string(side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
         "\">" + body + "</svg>";
}

std::string points(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::to_string(i % 64) + "," + std::to_string(i / 64) + " ";
  return text;
}

// The bound's own cost on the art the program ships: every SVG file of the content, checked.
void BM_SanitizeShippedArt(benchmark::State& state) {
  std::vector<std::string> art;
  for (const auto& file : std::filesystem::recursive_directory_iterator(PLUMERINA_CONTENT)) {
    if (file.path().extension() != ".svg") continue;
    std::ifstream in(file.path(), std::ios::binary);
    art.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (auto _ : state) {
    for (const std::string& text : art) {
      benchmark::DoNotOptimize(SvgSanitizer::sanitize(
          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    }
  }
  state.counters["files"] = static_cast<double>(art.size());
}
BENCHMARK(BM_SanitizeShippedArt)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  for (const auto& seed : std::filesystem::directory_iterator(PLUMERINA_SVG_SEEDS)) {
    std::ifstream in(seed.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    benchmark::RegisterBenchmark(("BM_SvgSeed/" + seed.path().filename().string()).c_str(),
                                 drawDocument, text)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  const std::string blurs = repeated(R"svg(<feGaussianBlur stdDeviation="3"/>)svg", 4);
  const std::string blur = R"svg(<filter id="f"><feGaussianBlur stdDeviation="3"/></filter>)svg";
  const struct {
    const char* name;
    std::string text;
  } bounds[] = {
      // Four passes over the largest document counted: the pixel bound.
      {"FourPassesOverAStyleSheet",
       document(2048, "<filter id=\"f\">" + blurs +
                          "</filter><style>.x { filter: url(#f) }</style>" +
                          R"svg(<rect class="x" width="8" height="8"/>)svg")},
      {"FourFilterFunctions",
       document(
           2048,
           R"svg(<rect width="8" height="8" filter="blur(3px) blur(3px) blur(3px) blur(3px)"/>)svg")},
      // 64 passes at 512 x 512 (the marker's own copy counts too): the pass and pixel bounds.
      {"SixtyFourFilteredMarkers",
       document(512,
                blur +
                    R"svg(<marker id="m"><circle r="2" filter="url(#f)"/></marker>)svg"
                    R"svg(<polyline fill="none" stroke="black" marker-mid="url(#m)" points=")svg" +
                    points(62) + "\"/>")},
      // 1000 vertices, a marker of 99 elements: the element bound.
      {"MarkersOfAHundredThousandElements",
       document(
           512,
           "<marker id=\"m\">" + repeated(R"svg(<circle r="2"/>)svg", 98) +
               R"svg(</marker><polyline fill="none" stroke="black" marker-mid="url(#m)" points=")svg" +
               points(998) + "\"/>")},
  };
  for (const auto& bound : bounds) {
    benchmark::RegisterBenchmark((std::string("BM_SvgAtTheBound/") + bound.name).c_str(),
                                 drawDocument, bound.text)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace runtime::render

/*
 * Times the pixel work below the display tree: JPEG and PNG encoding, the glow, and drawing SVG
 * art through cairo. The encoders and the glow share one generated picture, made before the loop,
 * so runs are repeatable and need no files.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/render/GlowEffect.h"
#include "runtime/render/Image.h"
#include "runtime/render/JpegEncoder.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/render/SvgDocument.h"

namespace runtime::render {
namespace {

// A frame-like picture: gradients and shapes, so the encoders see real detail.
Image scenePicture(int width, int height) {
  Image image(width, height);
  cairo_t* cr = cairo_create(image.surface());
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, 1, 0.8, 0.9);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.4, 0.2, 0.6);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  for (int i = 0; i < 60; ++i) {
    // The remainders by 7, 5 and 3 repeat together only after 105 steps, so all 60 circles differ
    // in colour. At 0.8 alpha they blend where they overlap.
    cairo_set_source_rgba(cr, (i % 7) / 7.0, (i % 5) / 5.0, (i % 3) / 3.0, 0.8);
    // The multipliers scatter the centres and the remainder keeps them inside the picture: at 800
    // x 600, circle 9 is at 73, 477. Radii run from 10 to 49. The end angle is just short of a
    // full turn, but filling closes the path.
    cairo_arc(cr, (i * 97) % width, (i * 53) % height, 10 + i % 40, 0, 6.283);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return image;
}

void BM_JpegEncode800x600Quality100(benchmark::State& state) {
  const Image picture = scenePicture(800, 600);
  const JpegEncoder encoder(100);
  for (auto _ : state) benchmark::DoNotOptimize(encoder.encode(picture));
}
BENCHMARK(BM_JpegEncode800x600Quality100)->Unit(benchmark::kMillisecond);

void BM_PngEncode800x600(benchmark::State& state) {
  const Image picture = scenePicture(800, 600);
  for (auto _ : state) benchmark::DoNotOptimize(PngEncoder::encode(picture));
}
BENCHMARK(BM_PngEncode800x600)->Unit(benchmark::kMillisecond);

void BM_Glow120Quality5(benchmark::State& state) {
  GlowEffect::Params params;
  params.quality = 5;
  params.strength = 3;
  const GlowEffect glow(params);
  const Image source = scenePicture(120, 120);
  for (auto _ : state) {
    // The glow changes the image in place, so each pass needs an untouched copy; the copying is
    // timed too.
    Image image = source.copy();
    glow.apply(image);
    benchmark::DoNotOptimize(image.row(0));
  }
}
BENCHMARK(BM_Glow120Quality5)->Unit(benchmark::kMicrosecond);

// Half-pixel offsets draw the vectors every time; whole-pixel offsets reuse the kept picture.
void svgDraw(benchmark::State& state, double offset) {
  const std::string text = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
    <g id="flower"><circle cx="32" cy="32" r="28" fill="#f5b022" stroke="#aa126d" stroke-width="3"/>
    <path d="M10 32 Q32 0 54 32 T10 32" fill="#ffffff" opacity="0.7"/></g></svg>)svg";
  const SvgDocument document(std::vector<std::uint8_t>(text.begin(), text.end()));
  // Two pixels larger than the art, so it still fits when shifted by up to 1.
  Image image(66, 66);
  for (auto _ : state) {
    // The translation adds up on a context, so each pass takes a new one to keep the offset
    // constant.
    cairo_t* cr = cairo_create(image.surface());
    cairo_translate(cr, offset, offset);
    document.render(cr, "flower");
    cairo_destroy(cr);
  }
}

void BM_SvgRasterise64(benchmark::State& state) { svgDraw(state, 0.5); }
BENCHMARK(BM_SvgRasterise64)->Unit(benchmark::kMicrosecond);

void BM_SvgKeptPicture64(benchmark::State& state) { svgDraw(state, 1); }
BENCHMARK(BM_SvgKeptPicture64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace runtime::render

/*
 * Times three separate jobs: splitting a byte stream into command frames, running stage frames
 * while the on-screen pad is held, and turning the stage into a PNG. Each benchmark prepares its
 * own input or headless host before its loop, so loading and warm-up frames stay out of the
 * timings. Built content that fails to load throws, which keeps an empty stage from yielding a
 * figure.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/game/BuiltGame.h"
#include "kit/services/CaptureFrameParser.h"
#include "kit/services/VirtualCrossController.h"
#include "resources/Console.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/services/ServicesContext.h"

namespace {

using kit::services::CaptureFrameParser;
using kit::services::VirtualCrossController;

// The capture link reading commands that arrive in network-sized pieces.
void captureFrames(benchmark::State& state) {
  runtime::value::ByteArray command;
  command.writeUTF("photo");
  const auto frame = CaptureFrameParser::frame(CaptureFrameParser::COMMAND, command.view());
  // Whole frames are appended until the stream holds at least 1 MiB, so it ends on a frame
  // boundary.
  std::vector<std::uint8_t> stream;
  while (stream.size() < (1u << 20)) stream.insert(stream.end(), frame.begin(), frame.end());
  std::size_t frames = 0;
  for (auto _ : state) {
    // A new parser for each pass starts with no bytes carried over from the pass before.
    CaptureFrameParser parser([&](std::uint16_t, runtime::value::ByteArray&) { ++frames; });
    for (std::size_t at = 0; at < stream.size(); at += 1460) {
      // The last piece may be shorter than 1460 bytes, and subspan must not reach past the end of
      // the stream.
      parser.feed(std::span(stream).subspan(at, std::min<std::size_t>(1460, stream.size() - at)));
    }
  }
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(captureFrames)->Unit(benchmark::kMillisecond);

void loadHostModule(runtime::driver::HeadlessHost& host) {
  std::ifstream in(std::filesystem::path(PLUMERINA_APP_DIR) / "frame02.swf", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // A file that cannot be opened also reads as no bytes, so this test covers a missing file too.
  if (bytes.empty()) throw std::runtime_error("frame02.swf is not built");
  auto loader = std::make_shared<runtime::module::ModuleLoader>();
  loader->load("frame02.swf", std::move(bytes));
  // The error is read after a frame has run, so a failure reported during that frame is caught as
  // well.
  host.advanceFrames(1);
  if (!loader->error().empty()) throw std::runtime_error(loader->error());
}

// A frame while a finger holds the pad diagonally: the direction check and its two key-downs on
// the stage, the render of the frame included; with the argument 1 the finger moves every frame,
// so the knob is drawn anew.
void heldJoypadFrame(benchmark::State& state) {
  auto serviceContext = runtime::services::ServicesContext::fresh();
  resources::Console::setSink([](std::string_view) {});
  runtime::driver::HeadlessHost host(800, 600);
  loadHostModule(host);
  auto pad = VirtualCrossController::create();
  host.player().stage().addChild(pad);
  int keys = 0;
  host.player().stage().addEventListener(runtime::events::KeyboardEvent::KEY_DOWN,
                                         [&](runtime::events::Event&) { ++keys; });
  // The finger lands 0.8 R right of the centre and 0.8 R above it, about 1.13 R away.
  host.player().input().pointerDown(
      pad->cross()->localToGlobal({pad->center.x + 0.8 * pad->R, pad->center.y - 0.8 * pad->R}));
  host.advanceFrames(2);
  const bool moving = state.range(0) == 1;
  double offset = 0;
  for (auto _ : state) {
    if (moving) {
      // The offset goes 0.1, -0.1, 0.1, so the finger alternates between 0.9 R and 0.7 R and no
      // move repeats the last position.
      offset = offset > 0 ? -0.1 : 0.1;
      host.player().input().pointerMove(pad->cross()->localToGlobal(
          {pad->center.x + (0.8 + offset) * pad->R, pad->center.y - 0.8 * pad->R}));
    }
    host.advanceFrames(1);
    benchmark::DoNotOptimize(host.player().renderFrame());
  }
  // The listener was already counting during the two frames before the loop, so they belong in the
  // divisor.
  state.counters["keys_per_frame"] =
      static_cast<double>(keys) / static_cast<double>(state.iterations() + 2);
  resources::Console::setSink(nullptr);
}
BENCHMARK(heldJoypadFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The debug photo and the desktop's saveToLocal: the title screen drawn into an opaque 800 x 600
// picture and encoded as PNG.
void screenshotPng(benchmark::State& state) {
  runtime::driver::HeadlessHost host(800, 600);
  const auto content =
      bench::game::BuiltGame::load(host, std::filesystem::path(PLUMERINA_APP_DIR) / "game.pkg");
  if (!content.root) throw std::runtime_error("game.pkg: " + content.error);
  host.player().stage().addChild(content.root);
  host.advanceFrames(120);
  std::size_t size = 0;
  for (auto _ : state) {
    // The picture is made inside the loop, so its allocation and black fill are timed along with
    // drawing and encoding.
    runtime::display::BitmapData picture(800, 600, false, 0xFF000000);
    picture.draw(host.player().stage(), {}, true);
    const auto png = runtime::render::PngEncoder::encode(picture.image());
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_KB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(screenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

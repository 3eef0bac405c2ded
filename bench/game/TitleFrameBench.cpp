#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/game/BuiltGame.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"

namespace {

// A frame of the title screen once it has come in: the music note turns, the start button
// waits. With first argument 0 only the frame's logic runs (events, timers, timelines), as in a
// headless run between shots; with 1 the window's picture, the second argument's pixels wide
// (the screen's shape), is brought up to date too.
void titleFrame(benchmark::State& state) {
  const bool rendered = state.range(0) != 0;
  const int width = static_cast<int>(state.range(1));
  const auto out = std::filesystem::temp_directory_path() / "plumerina-bench-title";
  runtime::driver::HeadlessHost host(800, 600);
  const auto content = bench::game::BuiltGame::load(host, PLUMERINA_PACKAGE);
  if (!content.root) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  content.root->setName("game");
  host.player().stage().addChild(content.root);
  runtime::driver::Driver(host, out).run(runtime::driver::DriverScript::parse(
      "frames 2\nms 1\nuntil //start_btn visible within 10000\nms 1500\n", "bench"));
  host.player().setFrameSize({width, width * 3 / 4});
  host.player().renderFrame();
  for (auto _ : state) {
    host.advanceFrames(1);
    if (rendered) benchmark::DoNotOptimize(host.player().renderFrame());
  }
  std::filesystem::remove_all(out);
}
BENCHMARK(titleFrame)
    ->Args({0, 800})
    ->Args({1, 800})
    ->Args({1, 1440})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

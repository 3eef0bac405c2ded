#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/game/BuiltGame.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"

namespace {

// A frame of the title screen once it has come in: the music note turns, the start button
// waits. With argument 0 only the frame's logic runs (events, timers, timelines), as in a
// headless run between shots; with argument 1 the window's picture is brought up to date too.
void titleFrame(benchmark::State& state) {
  const bool rendered = state.range(0) != 0;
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
  host.player().renderFrame();
  for (auto _ : state) {
    host.advanceFrames(1);
    if (rendered) benchmark::DoNotOptimize(host.player().renderFrame());
  }
  std::filesystem::remove_all(out);
}
BENCHMARK(titleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

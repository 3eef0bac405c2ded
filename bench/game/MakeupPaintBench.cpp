#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/game/BuiltGame.h"
#include "game/GameRoot.h"
#include "game/PaintLook.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"

namespace {

using runtime::geom::Point;

// One frame of painting: the pointer moves to the next point of a stroke over the eye shadow's
// pieces with the brush held down, the frame runs and the window's picture is brought up to
// date. Each pass over the pieces paints them all; between passes (untimed) the look changes
// colour and starts afresh, so every pass reveals every piece again. With argument 0 the pointer is
// not held down: the brush only follows it, which is the cost painting adds to. With argument 2
// every move is the first after the colour was picked: the look's pieces are new objects, whose
// shapes for hit tests are made on that move.
void paintMove(benchmark::State& state) {
  const bool held = state.range(0) != 0;
  const bool fresh = state.range(0) == 2;
  const auto out = std::filesystem::temp_directory_path() / "plumerina-bench-makeup";
  runtime::driver::HeadlessHost host(800, 600);
  const auto content = bench::game::BuiltGame::load(host, PLUMERINA_PACKAGE);
  const auto root = content.root;
  if (!root) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  root->setName("game");
  host.player().stage().setFrameRate(60);
  host.player().stage().addChild(root);
  const std::string script =
      "frames 2\nms 1\ntap //start_btn\nuntil /game frame 3 within 1000\nms 2800\n"
      "tap //sbubble/nxtbtn\nms 1550\ntap /game/nxtbtn\nuntil /game frame 4 within 1000\n"
      "ms 1900\ntap //lbtn1\nuntil /game frame 5 within 1000\nms 1300\n"
      "move 400 20\ntap //facc1\nms 1020\ntap //eshad3\nmove 520 336\n";
  runtime::driver::Driver(host, out).run(
      runtime::driver::DriverScript::parse(script + (held ? "down 520 336" : ""), "bench"));
  const auto look = root->named<game::PaintLook>({"doll", "eshade"});
  std::vector<Point> stroke;
  for (const auto& piece : look->hitPieces()->children())
    stroke.push_back(piece->localToGlobal({0, 0}));
  auto& player = host.player();
  player.renderFrame();
  std::size_t next = 0;
  std::int64_t painted = 0;
  for (auto _ : state) {
    if (next == stroke.size() || fresh) {
      state.PauseTiming();
      if (fresh) look->gotoAndStop(1);
      // Another colour of the same look: the pieces stay the same objects.
      look->gotoAndStop(look->currentFrame() == 3 ? 4 : 3);
      next = 0;
      state.ResumeTiming();
    }
    const int before = root->state().makeup.painted.eyeShadow;
    player.input().pointerMove(stroke[next++]);
    host.advanceFrames(1);
    player.renderFrame();
    painted += root->state().makeup.painted.eyeShadow != before;
  }
  state.counters["painted_per_move"] =
      benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(out);
}
BENCHMARK(paintMove)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
// Each of its moves follows a few milliseconds of untimed colour change, which the library's
// own choice of iterations (made on the timed part alone) would repeat for minutes.
BENCHMARK(paintMove)->Arg(2)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

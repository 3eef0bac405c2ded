#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/BuiltGame.h"
#include "game/GameRoot.h"
#include "game/PreloaderSection.h"
#include "runtime/driver/HeadlessHost.h"

namespace {

// One frame of the preloader section's animation, rendered: its six buttons pop in with scale
// keys (each such frame draws their art anew), the loading bar stretches, the play button comes
// in and the section waits on its last frame. Each pass plays the whole timeline; between passes
// (untimed) it starts again from its first frame, where its buttons are made afresh.
void preloaderFrame(benchmark::State& state) {
  runtime::driver::HeadlessHost host(800, 600);
  const auto content = bench::game::BuiltGame::load(host, PLUMERINA_PACKAGE);
  if (!content.root) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  host.player().stage().setFrameRate(60);
  host.player().stage().addChild(content.root);
  auto section =
      std::dynamic_pointer_cast<game::PreloaderSection>(content.root->create("PreloaderSection"));
  content.root->addChild(section);
  auto& player = host.player();
  player.renderFrame();
  for (auto _ : state) {
    if (section->currentFrame() == game::PreloaderSection::PLAY_FRAME) {
      state.PauseTiming();
      section->gotoAndPlay(1);
      state.ResumeTiming();
    }
    host.advanceFrames(1);
    player.renderFrame();
  }
}
BENCHMARK(preloaderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench/game/BuiltGame.h"
#include "game/GameRoot.h"
#include "game/ScreenPicture.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"

namespace {

// The finale's saved picture: the dressed doll on its stage drawn into 800 x 600 and encoded as
// a JPEG at quality 100, as a save click does it (the target is at most 15 ms).
void finalePicture(benchmark::State& state) {
  runtime::driver::HeadlessHost host(800, 600);
  const auto content =
      bench::game::BuiltGame::load(host, std::filesystem::path(PLUMERINA_PACKAGE_DIR) / "game.pkg");
  const auto root = content.root;
  if (!root) throw std::runtime_error("game.pkg has no GameRoot: " + content.error);
  host.player().stage().addChild(root);
  root->state().wardrobe = {5, 7, 9, 8, 3, 4};
  root->gotoAndStop(game::GameRoot::FINALE);
  host.advanceFrames(90);
  std::size_t size = 0;
  for (auto _ : state) {
    const auto jpeg = game::ScreenPicture::jpeg(*root);
    size = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["jpeg_KB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(finalePicture)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/GameRoot.h"
#include "game/ScreenPicture.h"
#include "game/registerClasses.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/system/HeadlessHost.h"

namespace {

// The finale's saved picture: the dressed doll on its stage drawn into 800 x 600 and encoded as
// a JPEG at quality 100, as a save click does it (the target is at most 15 ms).
void finalePicture(benchmark::State& state) {
  game::registerClasses();
  runtime::system::HeadlessHost host(800, 600);
  std::ifstream in(std::filesystem::path(PLUMERINA_PACKAGE_DIR) / "game.pkg", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto loader = std::make_shared<runtime::module::ModuleLoader>(
      std::make_shared<runtime::module::ApplicationDomain>(
          runtime::module::ApplicationDomain::current()));
  loader->load("game.pkg", std::move(bytes));
  host.advanceFrames(1);
  const auto root = std::dynamic_pointer_cast<game::GameRoot>(loader->content());
  if (!root) throw std::runtime_error("game.pkg has no GameRoot: " + loader->error());
  host.player().stage().addChild(root);
  root->dreArr = {5, 7, 9, 8, 3, 4};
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

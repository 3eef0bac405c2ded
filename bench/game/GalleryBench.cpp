#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/game/BuiltGame.h"
#include "game/GameRoot.h"
#include "game/SavedPictures.h"
#include "game/ScreenPicture.h"
#include "game/ThumbnailCache.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/system/Files.h"

namespace {

namespace fs = std::filesystem;

constexpr int PICTURES = 200;

// A pictures folder of 200 saved finales, as the save names them, and a thumbnail folder.
class SavedLooks {
 public:
  SavedLooks() {
    std::string pattern = (fs::temp_directory_path() / "plumerina-gallery-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    fs::create_directories(pictures());
    runtime::driver::HeadlessHost host(800, 600);
    const auto content =
        bench::game::BuiltGame::load(host, fs::path(PLUMERINA_PACKAGE_DIR) / "game.pkg");
    if (!content.root) throw std::runtime_error("game.pkg has no GameRoot: " + content.error);
    host.player().stage().addChild(content.root);
    content.root->state().wardrobe = {5, 7, 9, 8, 3, 4};
    content.root->gotoAndStop(game::GameRoot::FINALE);
    host.advanceFrames(90);
    const auto jpeg = game::ScreenPicture::jpeg(*content.root);
    for (int n = 1; n <= PICTURES; ++n) {
      const std::string name =
          n == 1 ? "plumerina.jpg" : "plumerina (" + std::to_string(n) + ").jpg";
      runtime::system::Files::write(pictures() / name, jpeg);
    }
  }
  ~SavedLooks() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path pictures() const { return root_ / "pictures"; }
  fs::path kept() const { return root_ / "storage" / "gallery"; }

 private:
  fs::path root_;
};

// What opening the gallery reads: the list, the kept thumbnails checked against it, and here
// every thumbnail of the 200, not only the first page the gallery shows.
int openAll(const SavedLooks& looks) {
  const auto pictures = game::SavedPictures::in(looks.pictures());
  const game::ThumbnailCache cache(looks.kept());
  cache.keepOnly(pictures);
  int shown = 0;
  for (const auto& picture : pictures) shown += cache.thumbnail(picture).has_value();
  return shown;
}

// After the first time: the thumbnails come from the app's storage (the target is under 100 ms).
void galleryOfTwoHundredKept(benchmark::State& state) {
  const SavedLooks looks;
  if (openAll(looks) != PICTURES) throw std::runtime_error("not every picture shows");
  for (auto _ : state) benchmark::DoNotOptimize(openAll(looks));
}
BENCHMARK(galleryOfTwoHundredKept)->Unit(benchmark::kMillisecond);

// The first time: every picture decoded and its thumbnail made and kept.
void galleryOfTwoHundredFirstTime(benchmark::State& state) {
  const SavedLooks looks;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(looks.kept());
    state.ResumeTiming();
    benchmark::DoNotOptimize(openAll(looks));
  }
}
BENCHMARK(galleryOfTwoHundredFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening as the gallery does: the list and the first page's six thumbnails, kept.
void galleryFirstPageKept(benchmark::State& state) {
  const SavedLooks looks;
  openAll(looks);
  for (auto _ : state) {
    const auto pictures = game::SavedPictures::in(looks.pictures());
    const game::ThumbnailCache cache(looks.kept());
    cache.keepOnly(pictures);
    for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(cache.thumbnail(pictures[i]));
  }
}
BENCHMARK(galleryFirstPageKept)->Unit(benchmark::kMillisecond);

}  // namespace

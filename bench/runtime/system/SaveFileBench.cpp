// The cost of keeping a picture whole: one save of a finale-sized JPEG (the bytes on the disk
// under no name, then the free name taken in one step), into a fresh temporary folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/system/SaveFile.h"

namespace {

void BM_SaveFinalePicture(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "plumerina-save-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  runtime::system::SaveFile::setDirectory(folder);
  // A quality-100 JPEG of the finale is about this size.
  const std::vector<std::uint8_t> picture(static_cast<std::size_t>(state.range(0)), 0xA5);
  for (auto _ : state) {
    const auto result = runtime::system::SaveFile::save(picture, "plumerina.jpg");
    benchmark::DoNotOptimize(result.saved);
    state.PauseTiming();
    std::filesystem::remove(result.path);
    state.ResumeTiming();
  }
  runtime::system::SaveFile::setDirectory({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFinalePicture)->Arg(200 << 10)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/DemoScene.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/system/Files.h"

namespace {

// The demo's headless autoplay, screenshots included, as the play command runs it without a
// display. Reports the process's peak resident memory (the target is under 100 MB).
void demoAutoplay(benchmark::State& state) {
  const auto out =
      std::filesystem::temp_directory_path() / ("plumerina-bench-demo-" + std::to_string(getpid()));
  const auto script =
      runtime::driver::DriverScript::parse(app::DemoScene::autoplayScript(), "autoplay");
  runtime::system::Files::setInstallDirectory(PLUMERINA_PACKAGE_DIR);
  for (auto _ : state) {
    runtime::driver::HeadlessHost host(app::DemoScene::WIDTH, app::DemoScene::HEIGHT);
    const auto demo = app::DemoScene::load(host.player().stage());
    runtime::driver::Driver(host, out).run(script);
  }
  std::filesystem::remove_all(out);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(demoAutoplay)->Unit(benchmark::kMillisecond);

}  // namespace

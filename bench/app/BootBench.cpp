#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A run of the program as a child process: its CPU time (user and system) and its peak resident
// memory, or an error when it could not start or did not end with 0.
struct ChildRun {
  double cpuSeconds = 0;
  double peakMegabytes = 0;
  std::string error;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

ChildRun runProgram(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), PLUMERINA_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ChildRun run;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.error = std::string("cannot start ") + argv[0];
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = std::string(argv[0]) + " did not end with 0";
    return run;
  }
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
  return run;
}

// The built program from its start to the title screen, headless (the host frame, the kit, the
// game's packages, their art and the first frames), timed as the CPU time of the process, with
// `--help` alone (the dynamic linking and the program's start) run beside it for the ratio.
void bootToTitle(benchmark::State& state) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("plumerina-bench-boot-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto script = folder / "title.txt";
  std::ofstream(script) << "until //start_btn visible within 600000\n";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::vector<std::string> boot = {"--headless",
                                         "--script",
                                         script.string(),
                                         "--out",
                                         (folder / "out").string(),
                                         "--install-dir",
                                         PLUMERINA_PACKAGE_DIR,
                                         "--storage-dir",
                                         (folder / "storage").string(),
                                         "--publisher",
                                         "http://127.0.0.1:1"};
  double bootSeconds = 0, helpSeconds = 0, peak = 0, helpPeak = 0;
  for (auto _ : state) {
    const ChildRun title = runProgram(boot);
    const ChildRun help = runProgram({"--help"});
    if (!title.error.empty() || !help.error.empty()) {
      state.SkipWithError((title.error + help.error).c_str());
      break;
    }
    state.SetIterationTime(title.cpuSeconds);
    bootSeconds += title.cpuSeconds;
    helpSeconds += help.cpuSeconds;
    peak = std::max(peak, title.peakMegabytes);
    helpPeak = std::max(helpPeak, help.peakMegabytes);
  }
  std::filesystem::remove_all(folder);
  if (helpSeconds > 0) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["help_ms"] = helpSeconds / runs * 1000;
    state.counters["against_help"] = bootSeconds / helpSeconds;
    state.counters["peak_MB"] = peak;
    state.counters["help_peak_MB"] = helpPeak;
  }
}
BENCHMARK(bootToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

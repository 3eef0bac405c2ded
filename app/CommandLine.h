#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/system/RuntimeFacts.h"

namespace app {

// The options of one run of the program, read from its command line.
struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> out;
  std::optional<std::string> publisher;
  std::optional<std::string> language;
  std::optional<std::string> os;
  std::optional<runtime::system::ScreenSize> screen;
  std::optional<double> density;
  bool fullScreen = false;
  std::optional<std::filesystem::path> installDir;
  std::optional<std::filesystem::path> storageDir;
  bool debug = false;
  // Where a debug build's capture tool listens.
  std::optional<int> capturePort;
  // App settings for this run, as keys and values of the settings' properties form.
  std::vector<std::pair<std::string, std::string>> settings;
  // The simulated ad networks: "admob", "baidu" or "all" report the device unsupported, and
  // adFail makes every ad request fail to load.
  std::optional<std::string> adUnsupported;
  bool adFail = false;
  // The runtime's demo scene instead of the game, or with engineDemo the engine's demo game.
  bool demo = false;
  bool engineDemo = false;

  // Throws std::invalid_argument naming the option that is unknown, lacks its value or has a
  // malformed one.
  static CommandLine parse(const std::vector<std::string>& arguments);
  static std::string usage();
};

}  // namespace app

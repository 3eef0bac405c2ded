#include <SDL2/SDL.h>
#include <malloc.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/EngineDemoScene.h"
#include "app/GameAutoplay.h"
#include "app/ShippedSettings.h"
#include "content/IntroPackage.h"
#include "engine_demo/registerClasses.h"
#include "game/registerClasses.h"
#include "game_engine/core/Logger.h"
#include "game_engine/error/GameError.h"
#include "kit/services/ServerMgr.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverError.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/Baidu.h"
#include "runtime/render/FontConfiguration.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/SaveFile.h"
#include "runtime/system/TerminationSignals.h"
#include "runtime/system/WindowHost.h"
#include "shell/boot/Launcher.h"
#include "shell/boot/QXGameEntry_STL_AND.h"
#include "shell/host/registerClasses.h"
#include "shell/settings/DebugBuild.h"
#include "shell/settings/GameInfo.h"

namespace {

using runtime::system::Files;
using runtime::system::RuntimeFacts;

constexpr const char* DEFAULT_OUT = "plumerina-out";
// Blocks from this size up get pages of their own, and a heap's free top is given back from it.
constexpr int LARGE_BLOCK_BYTES = 4 << 20;

// Every option reaches what it sets before anything reads it, whatever its place on the line.
void applyFacts(const app::CommandLine& line) {
  if (line.language) RuntimeFacts::setLanguage(*line.language);
  if (line.os) RuntimeFacts::setOs(*line.os);
  if (line.screen) RuntimeFacts::setScreenSize(*line.screen);
  if (line.density) RuntimeFacts::setDensity(*line.density);
  if (line.installDir) Files::setInstallDirectory(*line.installDir);
  if (line.storageDir) Files::setStorageDirectory(*line.storageDir);
  if (line.publisher && !shell::settings::GameInfo::host().setPublisherBase(*line.publisher)) {
    throw std::invalid_argument("--publisher needs an http or https address without a path, not '" +
                                *line.publisher + "'");
  }
  shell::settings::DebugBuild::setForThisRun(line.debug);
  const std::string unsupported = line.adUnsupported.value_or("");
  if (unsupported == "admob" || unsupported == "all") {
    runtime::extensions::AdMob::instance().setSupported(false);
  }
  if (unsupported == "baidu" || unsupported == "all") {
    runtime::extensions::Baidu::instance().setSupported(false);
  }
  runtime::extensions::AdNetwork::setFailsToLoad(line.adFail);
  // The engine's click log goes to the publisher's server.
  game_engine::core::Logger::setServerAddress(shell::settings::GameInfo::host().publisherBase);
  if (line.capturePort) kit::services::ServerMgr::setPort(*line.capturePort);
}

// Runs the script, or the autoplay; returns the exit code of the run.
int drive(runtime::system::Host& host, const std::filesystem::path& out,
          const runtime::driver::DriverScript& script) {
  runtime::driver::Driver driver(host, out);
  try {
    // A script that ends without giving an exit code counts as success.
    return driver.run(script).value_or(0);
  } catch (const runtime::driver::DriverError& e) {
    // Only a failing script step is handled here; other exceptions go on to main, which prints
    // them with the program's name and also returns 1.
    std::cerr << e.what() << '\n';
    return 1;
  }
}

// The game through the shell's entry, the runtime's demo scene (--demo) or the engine's demo
// game (--demo engine).
// What it returns keeps the scene's loading alive for the run.
std::shared_ptr<void> build(const app::CommandLine& line, runtime::display::Stage& stage) {
  // Set before any scene is built, so that the stage is known by the time the scene's code runs.
  game_engine::error::GameError::setStage(
      std::static_pointer_cast<runtime::display::Stage>(stage.sharedFromThis()));
  // Tested before demo, which is set for the engine's demo as well.
  if (line.engineDemo) return app::EngineDemoScene::load(stage);
  if (line.demo) return app::DemoScene::load(stage);
  return shell::boot::Launcher::start(stage, content::IntroPackage::bytes());
}

// The game without its installed files could only wait for them for ever: say what is missing.
void requireInstalledFiles() {
  const std::filesystem::path directory = Files::installDirectory();
  // Checked first so that a wrong directory is named itself, rather than reported as a missing
  // module inside it.
  if (!std::filesystem::is_directory(directory)) {
    throw std::runtime_error("the install directory " + directory.string() + " does not exist");
  }
  const std::filesystem::path module =
      Files::inInstallDirectory(shell::boot::QXGameEntry_STL_AND::HOST_MODULE);
  if (!std::filesystem::is_regular_file(module)) {
    throw std::runtime_error(
        "the host module " + module.string() +
        (std::filesystem::exists(module) ? " is not a plain file" : " is missing"));
  }
}

int play(const app::CommandLine& line) {
  if (!line.demo) requireInstalledFiles();
  std::optional<runtime::driver::DriverScript> script;
  if (line.script) script = runtime::driver::DriverScript::load(*line.script);
  const std::filesystem::path out = line.out.value_or(DEFAULT_OUT);
  if (line.out || line.headless) {
    std::filesystem::create_directories(out);
    runtime::system::SaveFile::setDirectory(out);
  }

  const int width = line.demo ? app::DemoScene::WIDTH : shell::boot::Launcher::stageWidth();
  const int height = line.demo ? app::DemoScene::HEIGHT : shell::boot::Launcher::stageHeight();
  std::unique_ptr<runtime::system::WindowHost> window;
  if (!line.headless) {
    try {
      window = std::make_unique<runtime::system::WindowHost>(width, height, "Plumerina",
                                                             line.fullScreen);
    } catch (const std::exception& e) {
      std::cerr << "plumerina: " << e.what() << "; playing headless into " << out << '\n';
      std::filesystem::create_directories(out);
      runtime::system::SaveFile::setDirectory(out);
    }
  }
  if (window) {
    const auto scene = build(line, window->player().stage());
    return script ? drive(*window, out, *script) : window->run();
  }

  runtime::driver::HeadlessHost host(width, height);
  const auto scene = build(line, host.player().stage());
  // A start-up stopped for good leaves nothing to play; the reason is already said.
  host.player().stage().addEventListener(
      shell::boot::QXGameEntry::STARTUP_STOPPED,
      [](runtime::events::Event&) { runtime::system::NativeApplication::instance()->exit(1); });
  const char* autoplay = line.engineDemo ? app::EngineDemoScene::autoplayScript()
                         : line.demo     ? app::DemoScene::autoplayScript()
                                         : app::GameAutoplay::script();
  const int code = drive(
      host, out, script ? *script : runtime::driver::DriverScript::parse(autoplay, "autoplay"));
  Files::replace(out / "sound.txt", host.sound().toText());
  // The reason is already said; the run did not do what it was asked.
  if (code == 0 && runtime::system::SaveFile::failedSaves() > 0) return 1;
  return code;
}

int commandLineError(const std::string& what) {
  std::cerr << "plumerina: " << what << "\nTry 'plumerina --help'.\n";
  return 2;
}

// The game's shipped configuration, then this run's settings over it. A setting the app does not
// have is an error of the command line; a value a setting cannot take is said, and the setting
// keeps its default.
std::optional<int> applySettings(const app::CommandLine& line) {
  shell::settings::GameInfo& settings = shell::settings::GameInfo::host();
  app::ShippedSettings::apply(settings);
  for (const auto& [key, value] : line.settings) {
    if (const auto problem = settings.valueProblem(key, value)) {
      std::cerr << "plumerina: --setting " << key << "=" << value << ": " << *problem
                << "; keeping the default\n";
      continue;
    }
    if (!settings.set(key, value)) {
      return commandLineError("--setting: the app has no setting '" + key + "'");
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that a signal at any moment ends the run in order.
  runtime::system::TerminationSignals::install();
  // glibc otherwise raises its thresholds to the largest block freed so far, after which freed
  // pictures stay in the heap (6 MB of the autoplay's peak). Fixed, blocks this large go back to
  // the system when freed, while the smaller offscreen groups librsvg makes for every draw of
  // translucent art are reused from the heap (at glibc's initial 128 KB, their page faults cost
  // a fifth more CPU for 2 MB less).
  mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
  mallopt(M_TRIM_THRESHOLD, LARGE_BLOCK_BYTES);
  app::CommandLine line;
  try {
    line = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    return commandLineError(e.what());
  }
  if (line.help) {
    std::cout << app::CommandLine::usage();
    return 0;
  }
  try {
    applyFacts(line);
  } catch (const std::invalid_argument& e) {
    return commandLineError(e.what());
  }
  if (const auto code = applySettings(line)) return *code;
  try {
    // Before the art's text (librsvg's) or the first text field asks for fonts.
    runtime::render::FontConfiguration::load();
    shell::host::registerClasses();
    game::registerClasses();
    if (line.engineDemo) engine_demo::registerClasses();
    const int code = play(line);
    SDL_Quit();
    return code;
  } catch (const std::exception& e) {
    std::cerr << "plumerina: " << e.what() << '\n';
    return 1;
  }
}

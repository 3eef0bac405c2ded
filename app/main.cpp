#include <SDL2/SDL.h>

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
#include "runtime/system/Files.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/SaveFile.h"
#include "runtime/system/TerminationSignals.h"
#include "runtime/system/WindowHost.h"
#include "shell/boot/Launcher.h"
#include "shell/boot/QXGameEntry_STL_AND.h"
#include "shell/host/registerClasses.h"
#include "shell/settings/GameInfo.h"

namespace {

using runtime::system::Files;
using runtime::system::RuntimeFacts;

constexpr const char* DEFAULT_OUT = "plumerina-out";
constexpr const char* DEBUG_MARKER = "ip.txt";

// The debug marker lives for one run: made at the start, removed at the end unless it was
// there before.
class DebugMarker {
 public:
  explicit DebugMarker(bool wanted) {
    if (!wanted) return;
    path_ = Files::inInstallDirectory(DEBUG_MARKER);
    if (Files::exists(path_)) return;
    Files::write(path_, std::string_view{});
    made_ = true;
  }
  ~DebugMarker() {
    std::error_code ignored;
    if (made_) std::filesystem::remove(path_, ignored);
  }
  DebugMarker(const DebugMarker&) = delete;
  DebugMarker& operator=(const DebugMarker&) = delete;

 private:
  std::filesystem::path path_;
  bool made_ = false;
};

void applyFacts(const app::CommandLine& line) {
  if (line.language) RuntimeFacts::setLanguage(*line.language);
  if (line.os) RuntimeFacts::setOs(*line.os);
  if (line.screen) RuntimeFacts::setScreenSize(*line.screen);
  if (line.density) RuntimeFacts::setDensity(*line.density);
  if (line.installDir) Files::setInstallDirectory(*line.installDir);
  if (line.storageDir) Files::setStorageDirectory(*line.storageDir);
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
    return driver.run(script).value_or(0);
  } catch (const runtime::driver::DriverError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}

// The game through the shell's entry, the runtime's demo scene (--demo) or the engine's demo
// game (--demo engine).
// What it returns keeps the scene's loading alive for the run.
std::shared_ptr<void> build(const app::CommandLine& line, runtime::display::Stage& stage) {
  game_engine::error::GameError::setStage(
      std::static_pointer_cast<runtime::display::Stage>(stage.sharedFromThis()));
  if (line.engineDemo) return app::EngineDemoScene::load(stage);
  if (line.demo) return app::DemoScene::load(stage);
  return shell::boot::Launcher::start(stage, content::IntroPackage::bytes());
}

// The game without its installed files could only wait for them for ever: say what is missing.
void requireInstalledFiles() {
  const std::filesystem::path directory = Files::installDirectory();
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

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine line;
  try {
    line = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "plumerina: " << e.what() << "\nTry 'plumerina --help'.\n";
    return 2;
  }
  if (line.help) {
    std::cout << app::CommandLine::usage();
    return 0;
  }
  runtime::system::TerminationSignals::install();
  // One place for the publisher's address, whoever reads it; the settings read it when made.
  if (line.publisher) setenv("PLUMERINA_PUBLISHER", line.publisher->c_str(), 1);
  app::ShippedSettings::apply(shell::settings::GameInfo::host());
  for (const auto& [key, value] : line.settings) {
    if (!shell::settings::GameInfo::host().set(key, value)) {
      std::cerr << "plumerina: --setting: the app has no setting '" << key
                << "'\nTry 'plumerina --help'.\n";
      return 2;
    }
  }
  try {
    applyFacts(line);
    shell::host::registerClasses();
    game::registerClasses();
    if (line.engineDemo) engine_demo::registerClasses();
    DebugMarker marker(line.debug);
    const int code = play(line);
    SDL_Quit();
    return code;
  } catch (const std::exception& e) {
    std::cerr << "plumerina: " << e.what() << '\n';
    return 1;
  }
}

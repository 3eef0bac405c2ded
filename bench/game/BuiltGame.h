#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "game/registerClasses.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/ModuleLoader.h"

namespace bench::game {

// The built game content for a benchmark, loaded as the host frame loads it: into a domain of
// its own under the program's, after one frame of the host. Without `root`, `error` is the
// reason the benchmark skips.
struct BuiltGame {
  std::shared_ptr<runtime::module::ModuleLoader> loader;
  std::shared_ptr<::game::GameRoot> root;
  std::string error;

  static BuiltGame load(runtime::driver::HeadlessHost& host, const std::filesystem::path& package) {
    ::game::registerClasses();
    BuiltGame game;
    std::ifstream in(package, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) {
      game.error = package.string() + " is not built";
      return game;
    }
    game.loader = std::make_shared<runtime::module::ModuleLoader>(
        std::make_shared<runtime::module::ApplicationDomain>(
            runtime::module::ApplicationDomain::current()));
    game.loader->load("game.pkg", std::move(bytes));
    host.advanceFrames(1);
    game.root = std::dynamic_pointer_cast<::game::GameRoot>(game.loader->content());
    if (!game.root)
      game.error = "no game root in " + package.string() + ": " + game.loader->error();
    return game;
  }
};

}  // namespace bench::game

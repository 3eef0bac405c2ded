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

namespace tests::game {

// The built game content loaded as the host frame loads it: into a domain of its own under the
// program's, complete after one frame of the host. `root` is empty when it failed; `error` says
// why.
struct GameContent {
  std::shared_ptr<runtime::module::ModuleLoader> loader;
  std::shared_ptr<::game::GameRoot> root;
  std::string error;

  static GameContent load(runtime::driver::HeadlessHost& host,
                          const std::filesystem::path& package) {
    ::game::registerClasses();
    GameContent content;
    std::ifstream in(package, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) {
      content.error = package.string() + " is not built";
      return content;
    }
    content.loader = std::make_shared<runtime::module::ModuleLoader>(
        std::make_shared<runtime::module::ApplicationDomain>(
            runtime::module::ApplicationDomain::current()));
    content.loader->load("game.pkg", std::move(bytes));
    host.advanceFrames(1);
    content.error = content.loader->error();
    content.root = std::dynamic_pointer_cast<::game::GameRoot>(content.loader->content());
    if (!content.root && content.error.empty()) {
      content.error = "the package's root is not a GameRoot";
    }
    return content;
  }
};

}  // namespace tests::game

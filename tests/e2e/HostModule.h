#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/registerClasses.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/render/Image.h"
#include "shell/host/registerClasses.h"
#include "tests/runtime/system/BinaryTree.h"

namespace tests::e2e {

// The built host module joins the program's domain once per process, as the shell loads it.
inline void loadHostModule(runtime::driver::HeadlessHost& host) {
  static bool loaded = false;
  if (loaded) return;
  shell::host::registerClasses();
  // The game content's classes, as main registers them.
  game::registerClasses();
  std::ifstream in(tests::binaryTree() / "app" / "frame02.swf", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty());
  auto loader = std::make_shared<runtime::module::ModuleLoader>();
  loader->load("frame02.swf", std::move(bytes));
  host.advanceFrames(1);
  ASSERT_TRUE(loader->error().empty()) << loader->error();
  loaded = true;
}

// A driver script run on the host; the exit code when it ended the run.
inline std::optional<int> runScript(runtime::driver::HeadlessHost& host,
                                    const std::filesystem::path& out, const std::string& text,
                                    const std::string& name) {
  runtime::driver::Driver driver(host, out);
  return driver.run(runtime::driver::DriverScript::parse(text, name));
}

// OUT/NAME.png of the screen, and the picture itself.
inline runtime::render::Image shot(runtime::driver::HeadlessHost& host,
                                   const std::filesystem::path& out, const std::string& name) {
  runtime::driver::Driver(host, out).shot(name);
  return host.player().picture();
}

}  // namespace tests::e2e

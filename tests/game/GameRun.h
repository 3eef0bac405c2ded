#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverError.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "tests/game/GameContent.h"
#include "tests/runtime/system/BinaryTree.h"

namespace tests::game {

namespace fs = std::filesystem;
using runtime::media::RecordingAudioBackend;

// The built game content on a headless 800 x 600 stage, loaded into a domain of its own as the
// host frame loads it, its root named "game" on the stage. Scripts drive it; the test reads the
// root, the clock and the recorded sound between them.
class GameRun : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    out = tests::binaryTree() / "e2e-game" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(out);
    fs::create_directories(out);
    // The game keeps its progress in shared storage: each test starts as a first play.
    runtime::system::Files::setStorageDirectory(out / "storage");
    launch();
  }
  // A host of its own with the shipped game on its stage, its title shown.
  void launch() {
    host = std::make_unique<runtime::driver::HeadlessHost>(800, 600);
    GameContent content = GameContent::load(*host, tests::binaryTree() / "app" / "game.pkg");
    ASSERT_TRUE(content.error.empty()) << content.error;
    loader = content.loader;
    root = content.root;
    root->setName("game");
    // As the host frame runs the stage.
    host->player().stage().setFrameRate(60);
    host->player().stage().addChild(root);
  }
  void TearDown() override {
    root.reset();
    loader.reset();
    host.reset();
    runtime::system::Files::setStorageDirectory({});
  }

  // Runs script lines; a failing step fails the test with the driver's message.
  bool run(const std::string& text) {
    try {
      runtime::driver::Driver(*host, out).run(runtime::driver::DriverScript::parse(text, "script"));
      return true;
    } catch (const runtime::driver::DriverError& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
  }

  double now() const { return host->player().loop().clock().nowMs(); }
  const RecordingAudioBackend& sound() const { return host->sound(); }
  // The plays of a sound so far.
  std::vector<RecordingAudioBackend::Entry> plays(const std::string& name) const {
    std::vector<RecordingAudioBackend::Entry> result;
    for (const auto& entry : sound().entries(RecordingAudioBackend::Action::PLAY)) {
      if (entry.sound == name) result.push_back(entry);
    }
    return result;
  }
  double curtainY() const { return root->curtain()->y(); }
  bool listening(std::initializer_list<std::string_view> control) const {
    const auto clip = root->named(control);
    return clip && clip->hasEventListener(runtime::events::MouseEvent::MOUSE_DOWN);
  }

  fs::path out;
  std::unique_ptr<runtime::driver::HeadlessHost> host;
  std::shared_ptr<runtime::module::ModuleLoader> loader;
  std::shared_ptr<::game::GameRoot> root;
};

}  // namespace tests::game

#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../runtime/system/TempDirectory.h"
#include "kit/analytics/SimpleAnalysis.h"
#include "kit/analytics/Tracker.h"
#include "resources/Console.h"
#include "resources/ResManager.h"
#include "resources/callLater.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/events/TextEvent.h"
#include "runtime/extensions/AnalyticsExtension.h"
#include "runtime/module/ClassRegistry.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Clock.h"
#include "runtime/system/Files.h"
#include "runtime/system/Player.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/boot/qxsdk_GTMain.h"
#include "shell/log/LogImpl.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/Screen.h"

namespace shell::boot {

// The host frame's stand-in: once on the stage it raises "gameReady" on the next frame, or
// "gameFailed" naming failedContent when that is set.
class StandInFrame : public runtime::display::MovieClip {
 public:
  static inline int made = 0;
  static inline std::string failedContent;
  StandInFrame() {
    ++made;
    onStage_ = runtime::events::Listener::create([this](runtime::events::Event&) {
      runtime::display::Stage* stage = this->stage();
      resources::callLater([stage] {
        if (failedContent.empty()) {
          stage->dispatchEvent(runtime::events::Event(QXGameEntry::GAME_READY, true));
        } else {
          stage->dispatchEvent(
              runtime::events::TextEvent(QXGameEntry::GAME_FAILED, true, false, failedContent));
        }
      });
    });
    addEventListener(runtime::events::Event::ADDED_TO_STAGE, onStage_);
  }

 private:
  runtime::events::ListenerRef onStage_;
};

using Bytes = runtime::module::Package::Bytes;

// An intro of that many frames showing a 200 x 100 box; each length has a root of its own.
inline std::shared_ptr<const Bytes> introPackage(int frames) {
  std::string root = "BootTestIntro" + std::to_string(frames);
  runtime::module::PackageWriter writer;
  writer.add("box.svg",
             std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                         R"(<rect width="200" height="100" fill="#F48FB9"/></svg>)"));
  // The root name goes in twice, as the value of "root" and as a key under "symbols"; the two have
  // to match for the root to be found.
  writer.add("library.json", R"({"root": ")" + root + R"(", "symbols": {"box": {"svg": "box.svg"},
      ")" + root + R"(": {"frames": )" +
                                 std::to_string(frames) +
                                 R"(, "layers": [{"spans": [{"symbol": "box"}]}]}}})");
  return std::make_shared<const Bytes>(writer.finish());
}

// The symbol "frame02" is tied to the class name "BootTestFrame", the same name under which SetUp
// registers StandInFrame. Change one and the other must follow.
inline Bytes hostPackage() {
  runtime::module::PackageWriter writer;
  writer.add("library.json",
             R"({"symbols": {"frame02": {"class": "BootTestFrame", "frames": 1}}})");
  return writer.finish();
}

// A fresh start-up: install and storage folders, the statics as at launch, a headless player.
class BootFixture : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    runtime::system::Files::setInstallDirectory(install.path());
    runtime::system::Files::setStorageDirectory(storage.path());
    runtime::module::ClassRegistry::instance().add<StandInFrame>("BootTestFrame");
    StandInFrame::made = 0;
    StandInFrame::failedContent.clear();
    settings::Screen::reset();
    log::LogImpl::reset();
    QXGameEntry::videoObj.reset();
    settings::GameInfo::host().setDebug(false);
    // Nobody listens on this port: the launch report fails, and is counted all the same.
    base = settings::GameInfo::host().publisherBase;
    settings::GameInfo::host().setPublisherBase("http://127.0.0.1:1");
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
  }
  void TearDown() override {
    entry.reset();
    runtime::system::Files::setInstallDirectory({});
    runtime::system::Files::setStorageDirectory({});
    runtime::system::RuntimeFacts::clearOverrides();
    runtime::extensions::AnalyticsExtension::setEndpoint({});
    settings::GameInfo::host().setPublisherBase(base);
    settings::GameInfo::host().setDebug(false);
    log::LogImpl::reset();
    resources::Console::setSink({});
  }

  void file(const std::string& name, const std::string& text) {
    // Binary mode keeps "\r" and "\n" exactly as the test wrote them, which matters for manifests
    // that mix line endings.
    std::ofstream(install.path() / name, std::ios::binary) << text;
  }
  void file(const std::string& name, const Bytes& bytes) {
    std::ofstream(install.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  // Makes the entry with the intro and puts it on the stage, as the program does.
  void start(std::shared_ptr<const Bytes> intro) {
    // The intro may be null; the entry is then still made and put on the stage.
    entry = std::make_shared<qxsdk_GTMain>(stage(), std::move(intro));
    stage().addChild(entry);
  }
  runtime::display::Stage& stage() { return player.stage(); }
  // The stand-in host frame when it is the topmost child of the stage.
  std::shared_ptr<StandInFrame> hostFrame() {
    int count = stage().numChildren();
    // An empty stage gives null without asking for child -1, and so does a topmost child of
    // another type, through the failed cast.
    return count ? std::dynamic_pointer_cast<StandInFrame>(stage().getChildAt(count - 1)) : nullptr;
  }
  std::vector<std::string> requests() const {
    std::vector<std::string> names;
    for (const std::string& line : console) {
      // The prefix "url request: " is 13 characters long, so substr(13) leaves just the name.
      if (line.starts_with("url request: ")) names.push_back(line.substr(13));
    }
    return names;
  }

  TempDirectory install;
  TempDirectory storage;
  // Members are destroyed in reverse order, so the player, which is built on this clock, goes
  // before it. Declare the clock first if these are ever moved.
  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  // The 800 x 600 size is what the positions expected in the tests are worked out from.
  runtime::system::Player player{clock, 800, 600};
  std::shared_ptr<qxsdk_GTMain> entry;
  std::vector<std::string> console;
  std::string base;
};

}  // namespace shell::boot

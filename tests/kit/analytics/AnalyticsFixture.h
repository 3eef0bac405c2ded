#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../runtime/system/TempDirectory.h"
#include "resources/Console.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "runtime/system/FrameLoop.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/SystemUtil.h"
#include "tests/runtime/net/PublisherServerProcess.h"
#include "tests/runtime/system/advanceUntil.h"

namespace kit::analytics {

// A publisher test server, a fresh storage directory and the console lines, on a manual loop.
class AnalyticsFixture : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    loop.makeCurrent();
    runtime::system::Files::setStorageDirectory(storage.path());
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    // Kept before the override on the next line, since TearDown restores this value for the tests
    // that follow.
    base = shell::settings::GameInfo::host().publisherBase;
    ASSERT_TRUE(shell::settings::GameInfo::host().setPublisherBase(server.url("")));
  }
  void TearDown() override {
    shell::settings::GameInfo::host().setPublisherBase(base);
    shell::settings::SystemUtil::reset();
    runtime::system::Files::setStorageDirectory({});
    // The sink holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    resources::Console::setSink({});
  }
  // Frames until the condition holds, with a generous bound on real time for the peer.
  bool until(const std::function<bool()>& condition) {
    return tests::runtime::system::advanceUntil([this] { loop.advanceFrames(1); }, condition,
                                                std::chrono::seconds(20));
  }
  std::vector<nlohmann::json> requests(const std::string& path) const {
    std::vector<nlohmann::json> found;
    for (const auto& request : server.requests()) {
      if (request["path"] == path) found.push_back(request);
    }
    return found;
  }

  TempDirectory storage;
  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  runtime::system::FrameLoop loop{clock};
  tests::runtime::net::PublisherServerProcess server;
  std::vector<std::string> console;
  std::string base;
};

}  // namespace kit::analytics

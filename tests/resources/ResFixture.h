#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/Console.h"
#include "resources/Res.h"
#include "resources/ResEvent.h"
#include "resources/ResLoader.h"
#include "resources/ResManager.h"
#include "runtime/events/UncaughtErrorSink.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace resources {

// A handle whose transfers the test finishes by hand, in any order.
class ScriptedRes : public Res {
 public:
  explicit ScriptedRes(std::string path) : Res(std::move(path)) {}
  int transfers = 0;
  bool inFlight = false;
  void succeed(const std::string& bytes) {
    inFlight = false;
    transferComplete(runtime::value::ByteArray(bytes));
  }
  void fail(bool security = false) {
    inFlight = false;
    transferFailed("refused", security);
  }

 protected:
  void beginTransfer() override {
    ++transfers;
    inFlight = true;
  }
};

// A kind that takes the raw completion over and never raises its own.
class SilentRes : public ScriptedRes {
 public:
  using ScriptedRes::ScriptedRes;

 protected:
  void completeHandler(runtime::events::Event& event) override { takeOverCompletion(event); }
};

// A fresh manager on a manual frame loop; the scripted handles it made, in order.
class ResFixture : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    loop.makeCurrent();
    Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    runtime::events::UncaughtErrorSink::set(
        [this](const std::string& text) { uncaught.push_back(text); });
  }
  void TearDown() override {
    ResManager::rootPath.clear();
    Console::setSink({});
    runtime::events::UncaughtErrorSink::set({});
  }

  template <class Kind = ScriptedRes>
  ResManager::Factory kind() {
    return [this](const std::string& path) {
      auto res = std::make_shared<Kind>(path);
      made.push_back(res);
      return res;
    };
  }
  // Requests the name with a scripted kind; the callback logs "done <path>".
  std::shared_ptr<Res> request(const std::string& path, const std::string& queue = "double") {
    return ResManager::getResAsync(
        path, [this](const std::shared_ptr<Res>& res) { log.push_back("done " + res->path); },
        queue, kind());
  }
  ScriptedRes& handle(std::size_t index) { return *made.at(index); }

  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  runtime::system::FrameLoop loop{clock};
  std::vector<std::shared_ptr<ScriptedRes>> made;
  std::vector<std::string> log;
  std::vector<std::string> console;
  std::vector<std::string> uncaught;
  std::vector<runtime::events::ListenerRef> listeners;
};

}  // namespace resources

/*
 * Drives the logger against a server that records the requests it gets. A logged click goes out as
 * a form POST and leaves a console line, so the tests compare both the server's record and the
 * captured lines. The reply comes later than the call, which is why they advance the frame loop
 * until a condition holds. SetUp makes that loop current and points the logger at the server
 * before a test logs anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "game_engine/core/Globals.h"
#include "game_engine/core/Logger.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "tests/game_engine/ConsoleLines.h"
#include "tests/runtime/net/PublisherServerProcess.h"
#include "tests/runtime/system/advanceUntil.h"

namespace game_engine::core {
namespace {

class LoggerTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    loop.makeCurrent();
    Logger::setServerAddress(server.url(""));
  }
  void TearDown() override { Logger::setServerAddress(""); }
  // Advances one frame per round with 20 seconds as the limit. The clock is manual, so without
  // these frames a reply would not be handled.
  bool until(const std::function<bool()>& condition) {
    return tests::runtime::system::advanceUntil([this] { loop.advanceFrames(1); }, condition,
                                                std::chrono::seconds(20));
  }
  // Picks out the requests to the logger's script path, in the order the server lists them, so any
  // other request does not count as a report.
  std::vector<nlohmann::json> reports() const {
    std::vector<nlohmann::json> found;
    for (const auto& request : server.requests()) {
      if (request["path"] == Logger::SCRIPT_PATH) found.push_back(request);
    }
    return found;
  }

  // Declared before the loop, which is constructed from it.
  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  runtime::system::FrameLoop loop{clock};
  tests::runtime::net::PublisherServerProcess server;
  ConsoleLines console;
};

TEST_F(LoggerTest, TheReportsFourFieldsArriveFormEncoded) {
  // The name, address and button hold a space, &, ?, = and other characters with a meaning in form
  // data. Unescaped, "more=games" or "& friends" could not come back whole.
  auto logger = std::make_shared<Logger>("Plumerina & friends", "http://games.example/a?b=c");
  // The static logClick() needs a registered logger; without one it sends nothing.
  ASSERT_TRUE(Globals::addObject(logger, Globals::LOGGER));
  Logger::logClick("end screen", "more=games");
  ASSERT_TRUE(until([&] { return !reports().empty(); }));
  const auto report = reports().front();
  EXPECT_EQ(report["method"], "POST");
  EXPECT_EQ(report["form"]["button_name"], "more=games");
  EXPECT_EQ(report["form"]["domain_url"], "http://games.example/a?b=c");
  EXPECT_EQ(report["form"]["game_name"], "Plumerina & friends");
  EXPECT_EQ(report["form"]["game_zone"], "end screen");
  EXPECT_EQ(console.lines,
            std::vector<std::string>{"[Logger] Message: Logged [Plumerina & friends] "
                                     "[http://games.example/a?b=c] [end screen] [more=games]"});
}

TEST_F(LoggerTest, AServerThatIsDownOrFailsIsOnlyNoted) {
  const Logger logger("Plumerina", "http://games.example");
  const std::vector<std::string> noted{
      "[Logger] Message: Logged [Plumerina] [http://games.example] [title] [play]",
      "[Logger] Message: Received IOErrorEvent"};
  server.control({{"path", Logger::SCRIPT_PATH}, {"mode", "status"}, {"status", 500}});
  // True means that the report was sent off, not that it arrived: the stopped server below gives
  // true as well.
  ASSERT_TRUE(logger.log("title", "play"));
  ASSERT_TRUE(until([&] { return console.lines.size() >= 2; }));
  EXPECT_EQ(console.lines, noted);
  EXPECT_EQ(reports().size(), 1u) << "the failing report is recorded too";

  console.lines.clear();
  server.stop();
  ASSERT_TRUE(logger.log("title", "play"));
  ASSERT_TRUE(until([&] { return console.lines.size() >= 2; }));
  // Ten further frames would bring out a third line, had the failure been noted twice.
  loop.advanceFrames(10);
  EXPECT_EQ(console.lines, noted);
}

TEST_F(LoggerTest, NoServerOrNoLoggerSendsNothing) {
  Logger::logClick("title", "play");
  Logger::setServerAddress("");
  EXPECT_FALSE(Logger("Plumerina", "http://games.example").log("title", "play"));
  loop.advanceFrames(5);
  EXPECT_TRUE(reports().empty());
  EXPECT_TRUE(console.lines.empty());
}

}  // namespace
}  // namespace game_engine::core

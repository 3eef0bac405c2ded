/*
 * Loads from a separate server process and checks that a request ends in either a callback or an
 * error event. The server is told beforehand how to answer a path; the request then goes through a
 * queue, and frames advance until one of the two outcomes shows. The server's request log gives
 * the number of attempts. A last test sends a file name through the same retry path without the
 * server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ResFixture.h"
#include "runtime/events/IOErrorEvent.h"
#include "tests/runtime/net/PublisherServerProcess.h"
#include "tests/runtime/system/advanceUntil.h"

namespace resources {
namespace {

using tests::runtime::net::PublisherServerProcess;

class ResRemoteTest : public ResFixture {
 protected:
  // Frames until the condition holds, with a generous bound on real time for the peer.
  bool until(const std::function<bool()>& condition) {
    return tests::runtime::system::advanceUntil([this] { loop.advanceFrames(1); }, condition,
                                                std::chrono::seconds(20));
  }
  // Counts over the server's whole log, so two cases sharing a path would add up; each comparison
  // contributes 0 or 1.
  std::size_t hits(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request["path"] == path;
    return count;
  }

  // Each test has a fixture of its own and therefore a server with an empty log.
  PublisherServerProcess server;
};

TEST_F(ResRemoteTest, RepliesOfEveryShapeEndAsACallbackOrAFailureAfterThreeAttempts) {
  struct Case {
    const char* path;
    nlohmann::json mode;
    bool completes;
    std::size_t attempts;
    std::size_t bytes;
  };
  // A null mode leaves the server's normal reply. "times" of 2 spoils two replies, so the third
  // attempt succeeds, while the 404 uses up all three. The large reply is one byte over 16 MiB and
  // fails as well. An empty reply is a success with 0 bytes.
  const Case cases[] = {
      {"/ad/analysis.php", nullptr, true, 1, 1},
      {"/ad/get-ad.php", {{"mode", "empty"}}, true, 1, 0},
      {"/logging/log_script.php", {{"mode", "status"}, {"times", 2}}, true, 3, 1},
      {"/collect", {{"mode", "status"}, {"status", 404}}, false, 3, 0},
      {"/cp/icons.png", {{"mode", "large"}, {"bytes", 16 * 1024 * 1024 + 1}}, false, 3, 0},
      {"/ad/get-app-sspad.php", {{"mode", "drop"}}, false, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (!c.mode.is_null()) {
      // Copied because the table is const and the path has to be added.
      nlohmann::json mode = c.mode;
      mode["path"] = c.path;
      server.control(mode);
    }
    std::shared_ptr<Res> done;
    bool failed = false;
    auto queue = ResLoader::getInstance("remote");
    auto onError = queue->addEventListener(runtime::events::IOErrorEvent::IO_ERROR,
                                           [&](runtime::events::Event&) { failed = true; });
    ResManager::getResAsync(
        server.url(c.path), [&](const std::shared_ptr<Res>& res) { done = res; }, "remote");
    // Waiting on both outcomes ends the loop as soon as either arrives; a timeout stops the test
    // here.
    ASSERT_TRUE(until([&] { return done || failed; }));
    // The queue is the same for all cases, and this listener refers to a local of the current
    // round, so it has to go before the round ends.
    queue->removeEventListener(runtime::events::IOErrorEvent::IO_ERROR, onError);
    EXPECT_EQ(bool(done), c.completes);
    EXPECT_EQ(hits(c.path), c.attempts);
    if (done) {
      EXPECT_EQ(done->data->length(), c.bytes);
    }
  }
}

TEST_F(ResRemoteTest, AFileNameThatLeavesTheInstallDirectoryFailsLikeAnyOtherLoad) {
  bool failed = false;
  listeners.push_back(ResLoader::getInstance("double")->addEventListener(
      runtime::events::IOErrorEvent::IO_ERROR, [&](runtime::events::Event&) { failed = true; }));
  std::shared_ptr<Res> res = ResManager::getResAsync("../../etc/passwd", [&](const auto&) {
    ADD_FAILURE() << "read outside the install directory";
  });
  ASSERT_TRUE(until([&] { return failed; }));
  // Two restarts mean three attempts: the name is not refused at the request but fails like a
  // missing file.
  EXPECT_EQ(res->retired, 2);
  EXPECT_EQ(res->state, ResState::Error);
}

}  // namespace
}  // namespace resources

/*
 * Drives the load queues with scripted handles that finish or fail only when a test says so, and
 * checks start order, limits, retries and the end of a batch. Requests reach a named queue through
 * the manager; succeed() and fail() then move the queue on, mostly within the same call. Callback
 * lines and, after watch(), the queue's own events go into one log, so their relative order can be
 * compared. Handles are addressed by the order in which they were made.
 */
#include <gtest/gtest.h>

#include "ResFixture.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"

namespace resources {
namespace {

using runtime::events::Event;
using runtime::events::Listener;

class ResLoaderTest : public ResFixture {
 protected:
  // Records the queue's own events as "<type>" lines.
  void watch(const std::string& name) {
    // Must be the name the requests use, since events are heard from this one queue only.
    std::shared_ptr<ResLoader> queue = ResLoader::getInstance(name);
    for (const char* type : {Event::COMPLETE, runtime::events::IOErrorEvent::IO_ERROR}) {
      listeners.push_back(queue->addEventListener(
          type, [this](Event& event) { log.push_back("queue " + event.type()); }));
    }
  }
  // Walks the handles in the order they were made, so the result shows which ones are loading but
  // not which started first.
  std::vector<std::string> inFlight() const {
    std::vector<std::string> paths;
    for (const auto& res : made) {
      if (res->inFlight) paths.push_back(res->path);
    }
    return paths;
  }
};

TEST_F(ResLoaderTest, FiveRequestsRunTwoAtATimeInRequestOrder) {
  watch("double");
  for (const char* name : {"a", "b", "c", "d", "e"}) request(name);
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"a", "b"}));
  // b finishes before a, and its slot passes to c inside this call; no frame has to go by.
  handle(1).succeed("B");
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"a", "c"}));
  handle(0).succeed("A");
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"c", "d"}));
  handle(3).succeed("D");
  // D's success has already started e, so C's finds nothing waiting and one slot stays free.
  handle(2).succeed("C");
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"e"}));
  EXPECT_EQ(ResLoader::getInstance("double")->threadsRunning(), 1);
  handle(4).succeed("E");
  // The queue counts and caches a handle before its requester hears of it; the batch ends
  // with the last one.
  EXPECT_EQ(log, (std::vector<std::string>{"done b", "done a", "done d", "done c", "queue complete",
                                           "done e"}));
  EXPECT_EQ(ResManager::resList().size(), 5u);
  EXPECT_EQ(ResLoader::getInstance("double")->resTotal(), 0);
  EXPECT_EQ(ResLoader::getInstance("double")->state(), ResLoaderState::Idle);
}

TEST_F(ResLoaderTest, QueuesRunSideBySideWithTheirOwnLimits) {
  // Two of these three fill their queue and c waits, yet x starts at once because the limit is
  // counted per queue.
  request("a", "DoubleThreading");
  request("b", "DoubleThreading");
  request("c", "DoubleThreading");
  request("x");
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"a", "b", "x"}));
}

TEST_F(ResLoaderTest, AFailingNameIsTriedThreeTimesThenReportedOnce) {
  watch("double");
  // Both values of the failure flag must lead to the same retries and the same single report. Log
  // and handles are emptied so that handle(0) is the new one each time.
  for (bool security : {false, true}) {
    log.clear();
    made.clear();
    request("gone");
    for (int attempt = 1; attempt <= 3; ++attempt) {
      // Each failure but the third starts the next transfer before fail() returns, so the handle
      // has to be in flight again here.
      ASSERT_TRUE(handle(0).inFlight) << "attempt " << attempt;
      handle(0).fail(security);
    }
    EXPECT_EQ(handle(0).transfers, 3);
    // Three transfers have two restarts between them, hence 2 and not 3.
    EXPECT_EQ(handle(0).retired, 2);
    EXPECT_EQ(handle(0).state, ResState::Error);
    EXPECT_FALSE(handle(0).inFlight);
    // The failure counts as finished: the batch ends; nothing is cached, nobody is called.
    EXPECT_EQ(log, (std::vector<std::string>{"queue ioError", "queue complete"}));
    EXPECT_TRUE(ResManager::resList().empty());
  }
}

TEST_F(ResLoaderTest, ARetryThatSucceedsCallsBackOnceAndALaterRequestStartsAfresh) {
  request("flaky");
  handle(0).fail();
  handle(0).fail();
  // Two failures leave one of the three attempts, and this one uses it.
  handle(0).succeed("ok");
  EXPECT_EQ(log, (std::vector<std::string>{"done flaky"}));
  EXPECT_EQ(handle(0).state, ResState::LoadComplete);
  EXPECT_EQ(ResManager::getRes("flaky")->text(), "ok");

  request("gone");
  // Uses up all three attempts of the first "gone".
  for (int i = 0; i < 3; ++i) handle(1).fail();
  request("gone");
  // The failed handle is not reused: flaky, gone and gone again make three, and the newest starts
  // with one transfer and no retries.
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(handle(2).transfers, 1);
  EXPECT_EQ(handle(2).retired, 0);
}

TEST_F(ResLoaderTest, TheSameUncachedNameTwiceLoadsTwiceAndCachesTheLastToComplete) {
  request("twice");
  request("twice");
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"twice", "twice"}));
  // Completing in reverse order tells the two rules apart: the handle made first finishes last,
  // and it is the one that ends up cached.
  handle(1).succeed("second");
  handle(0).succeed("first");
  EXPECT_EQ(log, (std::vector<std::string>{"done twice", "done twice"}));
  EXPECT_EQ(ResManager::getRes("twice"), made[0]);
}

TEST_F(ResLoaderTest, WithOneLoadAtATimeACompletedHandleStandsInForTheSamePath) {
  std::shared_ptr<ResLoader> queue = ResLoader::getInstance("single");
  auto first = std::make_shared<ScriptedRes>("same");
  auto second = std::make_shared<ScriptedRes>("same");
  auto other = std::make_shared<ScriptedRes>("same");
  // Set now for the second half of the test, where this handle waits behind another one that is
  // not cacheable.
  other->cacheable = false;
  queue->addRes(first);
  queue->addRes(second);
  // The limit of 1 makes the second handle wait until the first has its bytes, so there is
  // something to take over.
  queue->start(1);
  first->succeed("bytes");
  // The second handle takes the first one's bytes without a transfer of its own, but it only
  // completes on the next frame.
  EXPECT_EQ(second->transfers, 0);
  EXPECT_EQ(second->state, ResState::LoadInProgress);
  loop.tick();
  EXPECT_EQ(second->state, ResState::LoadComplete);
  EXPECT_EQ(second->text(), "bytes");
  EXPECT_EQ(queue->state(), ResLoaderState::Idle);
  // Only cacheable handles stand in.
  first = std::make_shared<ScriptedRes>("same");
  first->cacheable = false;
  queue->addRes(first);
  queue->addRes(other);
  queue->start(1);
  first->succeed("bytes");
  // Neither handle is cacheable this time, so the waiting one has to run its own transfer although
  // the path is the same.
  EXPECT_EQ(other->transfers, 1);
}

TEST_F(ResLoaderTest, AKindThatNeverCompletesKeepsItsSlotForTheRestOfTheRun) {
  watch("double");
  ResManager::getResAsync(
      "stuck", [this](const auto&) { log.push_back("done stuck"); }, "double", kind<SilentRes>());
  request("b");
  request("c");
  // The transfer ends here, but the handle reports neither completion nor error to the queue.
  handle(0).succeed("rejected");
  // Only b is in flight although the limit is two: the stuck handle still holds its slot, so c has
  // to wait for b.
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"b"}));
  handle(1).succeed("B");
  handle(2).succeed("C");
  loop.advanceFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"done b", "done c"}));
  std::shared_ptr<ResLoader> queue = ResLoader::getInstance("double");
  // There is no "queue complete" line above because this one load still counts as running.
  EXPECT_EQ(queue->threadsRunning(), 1);
  // The batch never ends, so later requests join it and share the one free slot.
  request("d");
  request("e");
  // Finished loads stay in the total until the batch ends: stuck, b, c, d and e make 5.
  EXPECT_EQ(queue->resTotal(), 5);
  EXPECT_EQ(inFlight(), (std::vector<std::string>{"d"}));
}

TEST_F(ResLoaderTest, StartWithAnEmptyBatchCompletesAtOnceAndPassesOnStartAndProgress) {
  watch("empty");
  std::shared_ptr<ResLoader> queue = ResLoader::getInstance("empty");
  // With nothing added, the completion event is sent before start() returns.
  queue->start(2);
  EXPECT_EQ(log, (std::vector<std::string>{"queue complete"}));

  auto res = std::make_shared<ScriptedRes>("p");
  std::vector<std::string> seen;
  auto onStart =
      queue->addEventListener(ResEvent::START, [&](Event& e) { seen.push_back(e.type()); });
  auto onProgress =
      queue->addEventListener(runtime::events::ProgressEvent::PROGRESS, [&](Event& e) {
        // The cast relies on PROGRESS being dispatched as a ProgressEvent, as it is below.
        auto& progress = static_cast<runtime::events::ProgressEvent&>(e);
        seen.push_back(std::to_string(progress.bytesLoaded) + "/" +
                       std::to_string(progress.bytesTotal));
      });
  queue->addRes(res);
  queue->start(2);
  // Dispatched on the handle and heard on the queue, with the byte counts 3 and 9 unchanged.
  res->dispatchEvent(
      runtime::events::ProgressEvent(runtime::events::ProgressEvent::PROGRESS, false, false, 3, 9));
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "3/9"}));
}

TEST(ResLoaderNamesTest, RemoveValueFromArrayRemovesEveryCopy) {
  auto a = std::make_shared<Res>("a");
  auto b = std::make_shared<Res>("b");
  // The two neighbouring copies at the end would expose a removal that skips the element after an
  // erased one.
  std::vector<std::shared_ptr<Res>> list{a, b, a, a};
  EXPECT_EQ(ResLoader::removeValueFromArray(list, a), 3);
  EXPECT_EQ(list, (std::vector<std::shared_ptr<Res>>{b}));
  // The result is the number of copies removed, so a second call finds 0.
  EXPECT_EQ(ResLoader::removeValueFromArray(list, a), 0);
}

}  // namespace
}  // namespace resources

/*
 * Drives a FrameLoop on a clock that moves only when told, apart from the last test, which uses
 * real time. Phases, listeners, timers and services write to one shared log or counter, and the
 * order of its entries is what the tests compare. tick() runs one frame where the clock stands,
 * while advanceMs() and advanceFrames() move the clock and run what falls due on the way. The
 * remaining tests cover rate changes, exceptions inside a frame and which loop counts as current.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/system/FrameLoop.h"

namespace runtime::system {
namespace {

struct FrameLoopFixture : ::testing::Test {
  Clock clock{Clock::Kind::MANUAL};
  FrameLoop loop{clock};
  std::vector<std::string> log;
  // The loop is never handed this dispatcher; enter-frame events reach it because it has a
  // listener for them.
  std::shared_ptr<events::EventDispatcher> listener = std::make_shared<events::EventDispatcher>();

  void onFrame(std::function<void()> call) {
    listener->addEventListener(events::Event::ENTER_FRAME, [call](events::Event&) { call(); });
  }

  FrameLoop::Hook record(std::string name) {
    return [this, name] { log.push_back(name); };
  }
};

TEST_F(FrameLoopFixture, TickRunsThePhasesInOrder) {
  // The hooks are registered in a different order from the expected log, so a pass shows that the
  // loop fixes the order itself.
  loop.setRender(record("render"));
  loop.setTimelines(record("timelines"));
  onFrame(record("enterFrame"));
  loop.setInput(record("input"));
  loop.addService([this](double) { log.push_back("service1"); });
  loop.addService([this](double) { log.push_back("service2"); });
  loop.timers().setTimeout(0, record("timer"));
  loop.timers().callLater(record("callLater"));
  // The tween starts at the present clock time and the clock does not move before the tick, so its
  // setter has to run even with no time elapsed.
  loop.tweener().add(std::make_shared<animation::Tween>(
      std::weak_ptr<const void>{},
      std::vector<animation::TweenProperty>{
          {"v", [] { return 0.0; }, [this](double) { log.push_back("tween"); }, 1}},
      1, clock.nowMs()));
  loop.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "callLater", "enterFrame", "tween",
                                           "timelines", "service1", "service2", "render"}));
}

TEST_F(FrameLoopFixture, AdvanceMsRunsEveryFrameThatFallsDueAtSixtyFrames) {
  loop.setFrameRate(60);
  std::vector<double> frameTimes;
  onFrame([&] { frameTimes.push_back(clock.nowMs()); });
  // A frame lasts 1000 / 60 ms, so 500 ms holds exactly 30, and the last one, due right at the
  // end, has to be included despite rounding.
  loop.advanceMs(500);
  EXPECT_EQ(frameTimes.size(), 30u);
  EXPECT_EQ(loop.frameCount(), 30u);
  EXPECT_NEAR(frameTimes.front(), 1000.0 / 60, 1e-9);
  EXPECT_NEAR(frameTimes.back(), 500, 1e-9);
  EXPECT_EQ(clock.nowMs(), 500);
  loop.advanceFrames(2);
  EXPECT_EQ(loop.frameCount(), 32u);
  EXPECT_NEAR(clock.nowMs(), 500 + 2000.0 / 60, 1e-9);
}

TEST_F(FrameLoopFixture, TimersBetweenFramesRunAtTheirTimeBeforeTheNextFrame) {
  loop.setFrameRate(10);
  onFrame(record("frame"));
  // At 10 frames a second the frames fall at 100 and 200, so the timer at 150 sits between them.
  // The clock must read 150 inside the callback, not the 160 being advanced to.
  loop.timers().setTimeout(150,
                           [&] { log.push_back("timer@" + std::to_string(int(clock.nowMs()))); });
  loop.advanceMs(160);
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "timer@150"}));
  loop.advanceMs(40);
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "timer@150", "frame"}));
}

TEST_F(FrameLoopFixture, ServiceRemovedByAnEarlierServiceIsNotCalled) {
  FrameLoop::ServiceId second = 0;
  // The id is captured by reference because the service it names is added later. On the second
  // tick the same id is removed again, which has to be harmless.
  loop.addService([&](double) {
    log.push_back("first");
    loop.removeService(second);
  });
  second = loop.addService([&](double) { log.push_back("second"); });
  const FrameLoop::ServiceId self =
      loop.addService([&](double now) { log.push_back("third@" + std::to_string(int(now))); });
  loop.tick();
  loop.removeService(self);
  loop.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third@0", "first"}));
}

TEST_F(FrameLoopFixture, FrameRateSetDuringAFrameCountsFromThatFrame) {
  loop.setFrameRate(10);
  onFrame([&] {
    // Frame 1 runs at 100 ms and is already counted when its listeners run. The new period of 50
    // ms starts there, which puts the next frame at 150.
    if (loop.frameCount() == 1) loop.setFrameRate(20);
  });
  loop.advanceFrames(1);
  EXPECT_EQ(clock.nowMs(), 100);
  EXPECT_EQ(loop.nextFrameMs(), 150);
  // Zero and negative rates are ignored, leaving 20 in force.
  loop.setFrameRate(0);
  loop.setFrameRate(-5);
  EXPECT_EQ(loop.frameRate(), 20);
}

TEST_F(FrameLoopFixture, ThrowingPhaseDoesNotStopTheFrame) {
  onFrame([] { throw std::runtime_error("listener failed"); });
  loop.setTimelines([] { throw std::runtime_error("frame script failed"); });
  loop.setRender(record("render"));
  loop.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"render"}));
}

TEST_F(FrameLoopFixture, CurrentIsTheLoopMadeCurrentUntilItIsDestroyed) {
  loop.makeCurrent();
  EXPECT_EQ(&FrameLoop::current(), &loop);
  {
    Clock other(Clock::Kind::MANUAL);
    FrameLoop inner(other);
    // When inner is destroyed the current loop becomes none; it does not fall back to the outer
    // loop made current earlier.
    inner.makeCurrent();
    EXPECT_EQ(&FrameLoop::current(), &inner);
  }
  EXPECT_FALSE(FrameLoop::hasCurrent());
  EXPECT_THROW(FrameLoop::current(), std::logic_error);
}

TEST(FrameLoopReal, RunDueTicksOnceItsFrameIsDueAndSaysHowLongToWait) {
  Clock clock(Clock::Kind::REAL);
  FrameLoop loop(clock);
  loop.setFrameRate(1);
  EXPECT_GT(loop.runDue(), 900);
  EXPECT_EQ(loop.frameCount(), 0u);
  bool ran = false;
  loop.timers().setTimeout(0, [&] { ran = true; });
  // This timer lies beyond the next frame, so the frame, at most 1000 ms away, still limits the
  // returned wait.
  loop.timers().setTimeout(5000, [] {});
  EXPECT_LE(loop.runDue(), 1000);
  EXPECT_TRUE(ran);
  EXPECT_EQ(loop.frameCount(), 0u);
}

}  // namespace
}  // namespace runtime::system

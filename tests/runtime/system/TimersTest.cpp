/*
 * Checks the order in which timers and next-frame calls run, using a clock that moves only when a
 * test moves it. Callbacks append to a shared log, and each test compares that log after a pass.
 * Advancing the clock runs nothing by itself: runDue, runUntil or runNextFrameCalls must follow.
 * What a callback queues for the same moment waits for the next pass.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/events/UncaughtErrorSink.h"
#include "runtime/system/Timers.h"

namespace runtime::system {
namespace {

struct TimersFixture : ::testing::Test {
  // Declared before the timers, which are built from it and must be destroyed first.
  Clock clock{Clock::Kind::MANUAL};
  Timers timers{clock};
  std::vector<std::string> log;
};

TEST_F(TimersFixture, EqualDueTimesRunInTheOrderTheyWereSet) {
  timers.setTimeout(10, [&] { log.push_back("a"); });
  timers.setTimeout(5, [&] { log.push_back("early"); });
  timers.setTimeout(10, [&] { log.push_back("b"); });
  timers.setTimeout(10, [&] { log.push_back("c"); });
  // At 9 ms just the 5 ms timer is due. The last millisecond releases the three others together,
  // in the order they were set.
  clock.advanceMs(9);
  timers.runDue();
  EXPECT_EQ(log, (std::vector<std::string>{"early"}));
  clock.advanceMs(1);
  timers.runDue();
  EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "b", "c"}));
  EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimersFixture, TimerCancelledByAnotherOfTheSamePassNeverRuns) {
  // Captured by reference, because the first callback is created before the second timer has its
  // id.
  Timers::Id second = 0;
  timers.setTimeout(10, [&] {
    log.push_back("first");
    EXPECT_TRUE(timers.cancel(second));
  });
  second = timers.setTimeout(10, [&] { log.push_back("second"); });
  timers.setTimeout(10, [&] { log.push_back("third"); });
  clock.advanceMs(10);
  timers.runDue();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  // The id is already spent, so cancelling it again reports false.
  EXPECT_FALSE(timers.cancel(second));
  EXPECT_FALSE(timers.isPending(second));
}

TEST_F(TimersFixture, ZeroDelayTimerSetDuringAPassWaitsForTheNextPass) {
  timers.setTimeout(0, [&] {
    log.push_back("outer");
    // Due at once, yet held back. Otherwise a timer that keeps setting itself with no delay would
    // never let the pass end.
    timers.setTimeout(0, [&] { log.push_back("inner"); });
  });
  timers.runDue();
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
  timers.runDue();
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimersFixture, RunUntilShowsEachTimerItsOwnDueTime) {
  std::vector<double> seen;
  timers.setTimeout(3, [&] { seen.push_back(clock.nowMs()); });
  timers.setTimeout(7, [&] {
    seen.push_back(clock.nowMs());
    // Set at 7 with a delay of 2, so it is due at 9, still within the limit of 12, and runs in the
    // same call.
    timers.setTimeout(2, [&] { seen.push_back(clock.nowMs()); });
  });
  timers.setTimeout(20, [&] { seen.push_back(clock.nowMs()); });
  timers.runUntil(clock, 12);
  EXPECT_EQ(seen, (std::vector<double>{3, 7, 9}));
  EXPECT_EQ(timers.pendingCount(), 1u);
  // The due time is a point on the clock, not the 8 ms still to wait.
  EXPECT_EQ(timers.nextDueMs(), 20);
}

TEST_F(TimersFixture, NextFrameCallsQueuedByACallWaitForTheFrameAfter) {
  timers.callLater([&] {
    log.push_back("one");
    timers.callLater([&] { log.push_back("three"); });
  });
  timers.callLater([&] { log.push_back("two"); });
  timers.runNextFrameCalls();
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(timers.nextFrameCount(), 1u);
  timers.runNextFrameCalls();
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(TimersFixture, ThrowingCallbackIsReportedAndTheOthersRun) {
  std::vector<std::string> reported;
  // The sink is process-wide and refers to a local vector, so it is cleared before the test ends.
  events::UncaughtErrorSink::set([&](const std::string& text) { reported.push_back(text); });
  timers.setTimeout(1, [] { throw std::runtime_error("boom"); });
  timers.setTimeout(1, [&] { log.push_back("after"); });
  timers.callLater([] { throw std::runtime_error("boom"); });
  timers.callLater([&] { log.push_back("later"); });
  clock.advanceMs(1);
  timers.runDue();
  timers.runNextFrameCalls();
  events::UncaughtErrorSink::set({});
  EXPECT_EQ(log, (std::vector<std::string>{"after", "later"}));
  EXPECT_EQ(reported, (std::vector<std::string>{"boom", "boom"}));
}

TEST(Clock, ManualClockMovesOnlyForwardAndRealClockCannotBeMoved) {
  Clock manual(Clock::Kind::MANUAL);
  manual.advanceMs(2.5);
  EXPECT_EQ(manual.nowMs(), 2.5);
  // The clock stands at 2.5, so moving to 1 would take it backwards.
  EXPECT_THROW(manual.advanceTo(1), std::invalid_argument);
  Clock real(Clock::Kind::REAL);
  EXPECT_THROW(real.advanceMs(1), std::logic_error);
  EXPECT_GE(real.nowMs(), 0);
}

}  // namespace
}  // namespace runtime::system

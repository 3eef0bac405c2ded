/*
 * Checks a timer that counts in ticks of whole frames, about a tenth of a second each, and runs
 * delayed and periodic calls for an entity. The fixture places the entity on a stage, advances a
 * manual-clock frame loop one frame at a time, and lets each call note the number of the frame it
 * ran in, so the expected lists are exact frame numbers. The tests cover rounding, freezing, calls
 * made from within a tick, and what happens before the entity is created, after it is destroyed
 * and when it is created again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/callback/makeCallBack.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/time/FrameTimer.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game_engine::time {
namespace {

using runtime::system::Clock;
using runtime::system::FrameLoop;
using runtime::value::Value;

// An entity on a stage at the given frame rate, on the manual clock; calls record the frame
// they ran at.
class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { loop.makeCurrent(); }

  // The stage and the loop each have a rate of their own, and both are set so that they agree.
  void onStage(double rate) {
    stage->setFrameRate(rate);
    loop.setFrameRate(rate);
    stage->addChild(host);
  }
  void frames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
      // Raised before the loop advances, so the first frame counts as 1 and a call sees the number
      // of the frame it runs in.
      ++frame;
      loop.advanceFrames(1);
    }
  }
  // The returned call keeps a reference to the vector, which must live as long as the call can
  // still run.
  Value recorder(std::vector<int>& into) {
    return callback::makeCallBack([this, &into] { into.push_back(frame); });
  }

  Clock clock{Clock::Kind::MANUAL};
  FrameLoop loop{clock};
  std::shared_ptr<runtime::display::Stage> stage =
      std::make_shared<runtime::display::Stage>(800, 600);
  std::shared_ptr<entity::Entity> host = entity::Entity::make<entity::Entity>();
  int frame = 0;
};

// The expected unit is a tenth of the rate without its fraction, and at least 1: 24 gives 2, 30
// gives 3, and both 5 and 0.5 give 1.
struct RateCase {
  double rate;
  unsigned frameUnit;
};

class FrameTimerRateTest : public FrameTimerTest, public ::testing::WithParamInterface<RateCase> {};

// Because ticks are whole frames, a second is 10 ticks and not exactly the frame rate: at 24
// frames per second it comes after 20 frames. The periodic call waits one period of 5 ticks and
// ends after 20, so it fires at ticks 5, 10, 15 and 20. The 25 ticks run here go beyond all of
// that, and the timer has to stop stepping by itself.
TEST_P(FrameTimerRateTest, ASecondIsTenTicksOfWholeFrames) {
  onStage(GetParam().rate);
  FrameTimer timer(*host);
  EXPECT_EQ(timer.frameUnit(), GetParam().frameUnit);
  std::vector<int> second, pointThree, periodic;
  timer.delayedCall(recorder(second), 1);
  timer.delayedCall(recorder(pointThree), 0.3);
  timer.periodicCall(recorder(periodic), 0.5, true, 2);
  frames(GetParam().frameUnit * 25);
  const int unit = static_cast<int>(GetParam().frameUnit);
  EXPECT_EQ(second, std::vector<int>{10 * unit});
  // 0.3 s is 2 ticks: 0.3 / 0.1 falls just short of 3 in doubles.
  EXPECT_EQ(pointThree, std::vector<int>{2 * unit});
  EXPECT_EQ(periodic, (std::vector<int>{5 * unit, 10 * unit, 15 * unit, 20 * unit}));
  EXPECT_EQ(timer.pendingCount(), 0u);
  EXPECT_FALSE(timer.stepping());
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameTimerRateTest,
                         ::testing::Values(RateCase{24, 2}, RateCase{30, 3}, RateCase{60, 6},
                                           // Under 10 frames per second a tick is one frame.
                                           RateCase{5, 1}, RateCase{0.5, 1}));

// At 30 frames per second a tick is 3 frames, so 0.2 s is 2 ticks or 6 frames. Without a duration
// only clear() ends the call; it also sets the tick count back to 0.
TEST_F(FrameTimerTest, APeriodicCallWithoutEndRepeatsUntilCleared) {
  onStage(30);
  FrameTimer timer(*host);
  std::vector<int> calls;
  timer.periodicCall(recorder(calls), 0.2);
  frames(30);
  EXPECT_EQ(calls, (std::vector<int>{6, 12, 18, 24, 30}));
  timer.clear();
  EXPECT_EQ(timer.tickCount(), 0u);
  EXPECT_FALSE(timer.stepping());
  frames(30);
  EXPECT_EQ(calls.size(), 5u);
}

// The delay is 30 frames. Fifteen pass before the freeze and fifteen after it, and the 100 in
// between do not count, so the call comes at 15 + 100 + 15 = 130.
TEST_F(FrameTimerTest, FreezeHoldsTheCountAndUnfreezeGoesOn) {
  onStage(30);
  FrameTimer timer(*host);
  std::vector<int> calls;
  timer.delayedCall(recorder(calls), 1);
  frames(15);
  timer.freeze();
  EXPECT_FALSE(timer.stepping());
  frames(100);
  EXPECT_TRUE(calls.empty());
  timer.unFreeze();
  frames(15);
  EXPECT_EQ(calls, std::vector<int>{130});
  // Nothing pending: unfreezing does not step for nothing.
  timer.unFreeze();
  EXPECT_FALSE(timer.stepping());
}

// Half a tick is cut down to 0 ticks, both as a period and as a delay. The duration of 0.5 s is 5
// ticks, or frame 15, so the periodic call is gone well before the 30 frames are over.
TEST_F(FrameTimerTest, ZeroTicks) {
  onStage(30);
  FrameTimer timer(*host);
  std::vector<int> neverPeriodic, shortDelay;
  timer.periodicCall(recorder(neverPeriodic), 0.05, false, 0.5);
  timer.delayedCall(recorder(shortDelay), 0.05);
  frames(30);
  // A period of 0 never fires, and ends with its duration; a delay of 0 fires at the next tick.
  EXPECT_TRUE(neverPeriodic.empty());
  EXPECT_EQ(shortDelay, std::vector<int>{3});
  EXPECT_EQ(timer.pendingCount(), 0u);
}

// The outer call runs at tick 1, frame 3, and the new entries are still reached in that tick. With
// false the periodic call fires right away and then every 2 ticks, at frames 3, 9 and 15; with
// true it skips the first. Both end 4 ticks after they were made, at tick 5, with the call due
// there still made.
TEST_F(FrameTimerTest, CallsRegisteredDuringATickAreReachedInIt) {
  onStage(30);
  FrameTimer timer(*host);
  std::vector<int> atOnce, afterAPeriod, zeroDelay;
  timer.delayedCall(callback::makeCallBack([&] {
                      timer.periodicCall(recorder(atOnce), 0.2, false, 0.4);
                      timer.periodicCall(recorder(afterAPeriod), 0.2, true, 0.4);
                      timer.delayedCall(recorder(zeroDelay), 0);
                    }),
                    0.1);
  frames(20);
  EXPECT_EQ(atOnce, (std::vector<int>{3, 9, 15}));
  EXPECT_EQ(afterAPeriod, (std::vector<int>{9, 15}));
  EXPECT_EQ(zeroDelay, std::vector<int>{3});
}

// Both calls are due at the same tick, frame 3. The first clears the timer, so the second is
// dropped although its time has come.
TEST_F(FrameTimerTest, ACallThatClearsTheTimerEndsTheTick) {
  onStage(30);
  FrameTimer timer(*host);
  std::vector<int> later;
  timer.delayedCall(callback::makeCallBack([&] { timer.clear(); }), 0.1);
  timer.delayedCall(recorder(later), 0.1);
  frames(30);
  EXPECT_TRUE(later.empty());
  EXPECT_FALSE(timer.stepping());
}

TEST_F(FrameTimerTest, BeforeCreationItOnlyWarnsThenStartsAtEveryCreation) {
  stage->setFrameRate(24);
  loop.setFrameRate(24);
  FrameTimer timer(*host);
  std::vector<int> calls;
  {
    ConsoleLines console;
    timer.delayedCall(recorder(calls), 0.1);
    timer.periodicCall(recorder(calls), 0.1);
    timer.clear();
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{
                  "[FrameTimer] Warning: Function \" delayedCall \" called before object "
                  "initialization.",
                  "[FrameTimer] Warning: Function \" periodicCall \" called before object "
                  "initialization.",
                  "[FrameTimer] Warning: Function \" clear \" called before object "
                  "initialization."}));
  }
  EXPECT_EQ(timer.pendingCount(), 0u);
  stage->addChild(host);
  frames(1);
  ASSERT_TRUE(host->created());
  ASSERT_TRUE(timer.initialized());
  EXPECT_EQ(timer.frameRate(), 24u);
  // Registered at frame 1 and due 10 ticks of 2 frames later, so it is still pending when the
  // entity leaves the stage after frame 11.
  timer.delayedCall(recorder(calls), 1);
  frames(10);
  // Destroyed, which ends the stepping, and created again, which drops the pending call.
  host->set_aware_after_destroy(true);
  stage->removeChild(host.get());
  stage->addChild(host);
  frames(1);
  ASSERT_TRUE(host->created());
  EXPECT_EQ(timer.pendingCount(), 0u);
  EXPECT_FALSE(timer.stepping());
  frames(30);
  EXPECT_TRUE(calls.empty());
  // It works on after the re-creation.
  timer.delayedCall(recorder(calls), 0.1);
  frames(2);
  EXPECT_EQ(calls, std::vector<int>{44});
}

// The ask function gets the timer and a call that records into the same list as the pending one,
// so the expected frames are those of both together.
struct AfterDestructionCase {
  const char* name;
  std::function<void(FrameTimer&, const Value& call)> ask;
  std::vector<int> calls;
};

class FrameTimerAfterDestructionTest : public FrameTimerTest,
                                       public ::testing::WithParamInterface<AfterDestructionCase> {
};

// Its destruction ends the stepping; whatever asks for it afterwards steps the timer again, off
// the stage, with the pending call of before (due at tick 5, frame 45) going on too.
TEST_P(FrameTimerAfterDestructionTest, StepsAgainWhenAsked) {
  onStage(30);
  FrameTimer timer(*host);
  std::vector<int> calls;
  timer.delayedCall(recorder(calls), 0.5);
  // Six frames are 2 ticks. The 30 frames after the removal add none, so at frame 36 the timer
  // goes on with ticks 3, 4 and 5 at frames 39, 42 and 45.
  frames(6);
  ASSERT_TRUE(host->created());
  stage->removeChild(host.get());
  EXPECT_FALSE(timer.stepping());
  frames(30);
  EXPECT_TRUE(calls.empty());
  GetParam().ask(timer, recorder(calls));
  EXPECT_TRUE(timer.stepping());
  frames(9);
  EXPECT_EQ(calls, GetParam().calls);
}

// The pending call always adds the 45. A delay of one tick adds 39, a single period of two ticks
// adds 42, and unFreeze adds no call of its own.
INSTANTIATE_TEST_SUITE_P(
    Asks, FrameTimerAfterDestructionTest,
    ::testing::Values(
        AfterDestructionCase{
            "delayedCall",
            [](FrameTimer& timer, const Value& call) { timer.delayedCall(call, 0.1); },
            {39, 45}},
        AfterDestructionCase{
            "periodicCall",
            [](FrameTimer& timer, const Value& call) { timer.periodicCall(call, 0.2, true, 0.2); },
            {42, 45}},
        AfterDestructionCase{
            "unFreeze", [](FrameTimer& timer, const Value&) { timer.unFreeze(); }, {45}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTimerTest, AnEntityOutlivingItsTimerIsSafe) {
  auto timer = std::make_unique<FrameTimer>(*host);
  // The timer goes before the entity has ever been on the stage, so the entity's creation is still
  // to come.
  timer.reset();
  stage->addChild(host);
  frames(3);
  // Its creation ran the gone timer's start, which did nothing.
  EXPECT_TRUE(host->created());
}

}  // namespace
}  // namespace game_engine::time

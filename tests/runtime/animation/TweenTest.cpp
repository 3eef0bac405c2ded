/*
 * Tests tweens driven by a frame loop on a manual clock, so the value after each advance can be
 * worked out. The helper tween() adds a tween of the shared box to the loop's tweener, and
 * advancing the loop writes the new values and reports completion. Delay, easing and callback are
 * set on the returned tween before time moves on. Freed targets, competing tweens and killed ones
 * are covered too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/animation/Tween.h"
#include "runtime/system/FrameLoop.h"

namespace runtime::animation {
namespace {

struct Box {
  double x = 0;
  double y = 0;
};

TweenProperty property(std::shared_ptr<Box> box, const char* name, double to) {
  // Any name other than "x" selects y.
  double Box::*field = std::string(name) == "x" ? &Box::x : &Box::y;
  // The accessors hold the box weakly, since a strong reference would keep it alive and the
  // freed-target test could not work. They use lock() unchecked, so they may run only while the
  // box exists.
  std::weak_ptr<Box> weak = box;
  return {name, [weak, field] { return (*weak.lock()).*field; },
          [weak, field](double v) { (*weak.lock()).*field = v; }, to};
}

struct TweenFixture : ::testing::Test {
  system::Clock clock{system::Clock::Kind::MANUAL};
  system::FrameLoop loop{clock};
  std::shared_ptr<Box> box = std::make_shared<Box>();
  int completions = 0;

  Tween& tween(std::vector<TweenProperty> properties, double seconds) {
    auto added = loop.tweener().add(
        std::make_shared<Tween>(box, std::move(properties), seconds, clock.nowMs()));
    // A test that calls onComplete() on the result replaces this counter, so it has to count for
    // itself.
    return added->onComplete([this] { ++completions; });
  }

  void SetUp() override { loop.setFrameRate(60); }
};

TEST(Easing, QuadraticEaseOutIsTheDefault) {
  EXPECT_EQ(Easing::quadOut(0), 0);
  // Half the time covers 1 - (1 - 0.5)² = 0.75 of the way.
  EXPECT_EQ(Easing::quadOut(0.5), 0.75);
  EXPECT_EQ(Easing::quadOut(1), 1);
}

TEST_F(TweenFixture, CurtainMovesWithQuadraticEaseOutAfterItsDelay) {
  box->y = -300;
  tween({property(box, "y", 300)}, 0.5).delay(0.75);
  // Exactly the delay, so nothing has moved yet.
  loop.advanceMs(750);
  EXPECT_EQ(box->y, -300);
  loop.advanceMs(250);
  // 250 of 500 ms is half the time and, eased, 0.75 of the 600 units: -300 + 450 = 150.
  EXPECT_NEAR(box->y, -300 + 600 * 0.75, 1e-6);
  EXPECT_EQ(completions, 0);
  loop.advanceMs(250);
  EXPECT_EQ(box->y, 300);
  EXPECT_EQ(completions, 1);
  loop.advanceMs(500);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(loop.tweener().activeCount(), 0u);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
  tween({property(box, "x", 130.65)}, 1).delay(0.5).ease(Easing::linear);
  loop.advanceMs(100);
  // Changed during the delay, so the move has to start at -200 and not at 0. At 1000 ms it is
  // halfway: -200 + 165.325 = -34.675.
  box->x = -200;
  loop.advanceMs(900);
  EXPECT_NEAR(box->x, -200 + (130.65 + 200) * 0.5, 1e-6);
  loop.advanceMs(500);
  EXPECT_EQ(box->x, 130.65);
}

TEST_F(TweenFixture, ZeroDurationJumpsAndCompletesOnTheNextFrame) {
  tween({property(box, "x", 7)}, 0);
  // Even without a duration the value is written by a frame, not when the tween is added.
  loop.advanceFrames(1);
  EXPECT_EQ(box->x, 7);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, TweenOfAFreedTargetEndsWithoutCompletion) {
  tween({property(box, "x", 100)}, 1);
  loop.advanceMs(100);
  // Drops the only lasting strong reference, which ends the tween early.
  box.reset();
  loop.advanceMs(2000);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(loop.tweener().activeCount(), 0u);
}

TEST_F(TweenFixture, StartingTweenTakesOverTheSamePropertyOnly) {
  tween({property(box, "x", 100), property(box, "y", 50)}, 1).ease(Easing::linear);
  loop.advanceMs(500);
  int newerDone = 0;
  // Takes x from the older tween, which keeps running for y and still completes at 1000 ms. Both
  // counters therefore reach 1.
  tween({property(box, "x", -100)}, 0.5).ease(Easing::linear).onComplete([&] { ++newerDone; });
  loop.advanceMs(500);
  EXPECT_EQ(box->x, -100);
  EXPECT_EQ(box->y, 50);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(newerDone, 1);
}

TEST_F(TweenFixture, CompletionMayStartTheNextMove) {
  box->y = 0;
  tween({property(box, "y", 300)}, 0.5).onComplete([this] {
    ++completions;
    // Adds a tween while the tweener is still reporting the first. Its 750 ms delay and 500 ms
    // move make up the 1250 ms advanced below, and the helper's own counter raises completions to
    // 2.
    tween({property(box, "y", -300)}, 0.5).delay(0.75);
  });
  loop.advanceMs(500);
  EXPECT_EQ(box->y, 300);
  EXPECT_EQ(completions, 1);
  loop.advanceMs(1250);
  EXPECT_EQ(box->y, -300);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenFixture, KillTweensOfEndsThemWithoutCompletion) {
  tween({property(box, "x", 100)}, 1);
  loop.advanceMs(100);
  // A killed tween leaves the value where it was instead of jumping to the end.
  const double at = box->x;
  loop.tweener().killTweensOf(box);
  loop.advanceMs(2000);
  EXPECT_EQ(box->x, at);
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace runtime::animation

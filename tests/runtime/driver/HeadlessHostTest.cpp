/*
 * Drives a headless player by hand through advanceMs and advanceFrames and checks that the stage,
 * timelines, timers and tweens follow one manual clock. The frame rate set on the stage fixes how
 * much time a frame takes, and an exit or a termination signal ends the advance early. The exit
 * and signal state is reached through static calls, so it is not confined to one host.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "runtime/animation/Tween.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/TerminationSignals.h"

namespace runtime::driver {
namespace {

TEST(HeadlessHost, StageFrameRateDrivesTheLoopAndTimelinesAdvance) {
  HeadlessHost host(200, 100);
  auto symbol = std::make_shared<display::ClipSymbol>();
  symbol->frameCount = 30;
  auto clip = std::make_shared<display::MovieClip>(symbol, nullptr);
  host.player().stage().addChild(clip);
  host.player().stage().setFrameRate(10);
  EXPECT_EQ(host.player().loop().frameRate(), 10);
  host.advanceMs(1000);
  // 1000 ms at 10 frames a second is ten frames of 100 ms.
  EXPECT_EQ(host.player().loop().frameCount(), 10u);
  EXPECT_EQ(clip->currentFrame(), 10);
  host.advanceFrames(2);
  EXPECT_EQ(clip->currentFrame(), 12);
  EXPECT_EQ(host.player().loop().clock().nowMs(), 1200);
}

TEST(HeadlessHost, ExitStopsTheClockWhereItHappened) {
  HeadlessHost host(200, 100);
  host.player().stage().setFrameRate(10);
  host.player().loop().timers().setTimeout(250,
                                           [] { system::NativeApplication::instance()->exit(3); });
  host.advanceMs(5000);
  EXPECT_EQ(host.exitCode(), 3);
  // The timer is due at 250 ms, between the ticks at 200 and 300 ms, so the clock stops far short
  // of the 5000 ms asked for.
  EXPECT_LT(host.player().loop().clock().nowMs(), 400);
  const auto frames = host.player().loop().frameCount();
  // Once the program has exited, a further advance runs no frames.
  host.advanceFrames(5);
  EXPECT_EQ(host.player().loop().frameCount(), frames);
}

TEST(HeadlessHost, ATerminationSignalStopsTheClockAfterItsFrame) {
  // This must come before the raise, since the default action of SIGINT would end the test
  // process.
  system::TerminationSignals::install();
  HeadlessHost host(200, 100);
  host.player().stage().setFrameRate(10);
  host.player().loop().timers().setTimeout(250, [] { raise(SIGINT); });
  host.advanceMs(5000);
  // The shell convention for a process ended by a signal: 128 plus the signal number.
  EXPECT_EQ(host.exitCode(), 128 + SIGINT);
  EXPECT_LT(host.player().loop().clock().nowMs(), 400);
  system::TerminationSignals::reset();
  EXPECT_FALSE(host.exitCode());
}

TEST(HeadlessHost, PictureShowsTheStageAtTheWindowSize) {
  HeadlessHost host(200, 100);
  auto shape = std::make_shared<display::Shape>();
  shape->graphics().beginFill(0x0000FF);
  shape->graphics().drawRect(0, 0, 100, 100);
  shape->graphics().endFill();
  host.player().stage().addChild(shape);
  const render::Image picture = host.player().picture();
  EXPECT_EQ(picture.width(), 200);
  EXPECT_EQ(picture.height(), 100);
  // Alpha comes first, so this is opaque blue. The shape covers x from 0 to 100, which leaves the
  // white background at x = 150.
  EXPECT_EQ(picture.pixel32(50, 50), 0xFF0000FFu);
  EXPECT_EQ(picture.pixel32(150, 50), 0xFFFFFFFFu);
}

TEST(HeadlessHost, DisplayTweenMovesTheCurtainOnTheRunsClock) {
  HeadlessHost host(200, 100);
  host.player().stage().setFrameRate(60);
  auto curtain = std::make_shared<display::Shape>();
  curtain->setY(-300);
  int arrived = 0;
  animation::Tween::to(curtain, 0.5, {{"y", 300}})->delay(0.75).onComplete([&] { ++arrived; });
  host.advanceMs(1000);
  // The tween starts after its delay, at 750 ms, so at 1000 ms it is 250 ms into its 500, or
  // halfway. Easing out makes that 0.75 of the way: -300 + 600 * 0.75 = 150.
  EXPECT_NEAR(curtain->y(), -300 + 600 * animation::Easing::quadOut(0.5), 1e-6);
  host.advanceMs(250);
  // At 1250 ms the tween ends on the exact target value, so no tolerance is needed.
  EXPECT_EQ(curtain->y(), 300);
  EXPECT_EQ(arrived, 1);
  // A property the shape can't tween is refused when the tween is made, not when it first runs.
  EXPECT_THROW(animation::Tween::to(curtain, 1, {{"colour", 1}}), std::invalid_argument);
}

}  // namespace
}  // namespace runtime::driver

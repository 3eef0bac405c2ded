/*
 * Checks that holding a clock freezes its time, for both the real and the manual kind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "runtime/system/Clock.h"

namespace runtime::system {
namespace {

TEST(ClockTest, AHeldRealClockStandsStillAndGoesOnFromThereWhenReleased) {
  Clock clock(Clock::Kind::REAL);
  clock.hold();
  const double held = clock.nowMs();
  // Real time passes while the clock is held.
  const auto start = std::chrono::steady_clock::now();
  // Spins for 20 ms of real time. Had the clock counted it, the reading after release would be at
  // least held + 20, beyond the bound of 15.
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20)) {
  }
  EXPECT_EQ(clock.nowMs(), held);
  clock.release();
  EXPECT_GE(clock.nowMs(), held);
  EXPECT_LT(clock.nowMs(), held + 15);
}

TEST(ClockTest, AHeldManualClockCannotBeAdvanced) {
  Clock clock(Clock::Kind::MANUAL);
  clock.advanceMs(5);
  clock.hold();
  EXPECT_THROW(clock.advanceMs(1), std::logic_error);
  clock.release();
  clock.advanceMs(1);
  // 5 + 1: the refused advance left nothing behind.
  EXPECT_EQ(clock.nowMs(), 6);
}

}  // namespace
}  // namespace runtime::system

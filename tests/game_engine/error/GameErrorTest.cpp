/*
 * Checks what a fatal engine error does from the moment it is raised until the program ends half a
 * second later. The death tests raise an error inside a guarded handler in a child process, step a
 * manual clock, and match the exit code and the text on stderr. The halt test runs a headless
 * player instead, where the exit code is kept on the host, so it can look at the time in between:
 * its counters must stand still while the message card is drawn. In both set-ups the stage is
 * handed to GameError before anything is raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/ErrorHandler.h"
#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/GameError.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/Guarded.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/Clock.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::error {
namespace {

using runtime::display::Sprite;
using runtime::system::Clock;
using runtime::system::FrameLoop;

// Raises the error inside a handler of a manual-clock program with a stage, as the engine's
// code raises it, then moves the clock on: 499 ms, a line to say the program still runs, 1 ms.
void raiseAndWait(const std::function<void()>& raise) {
  // Time passes here only through advanceMs, so the 500 ms need no real waiting and the exit falls
  // at an exact step.
  Clock clock(Clock::Kind::MANUAL);
  FrameLoop loop(clock);
  loop.makeCurrent();
  auto stage = std::make_shared<runtime::display::Stage>(800, 600);
  GameError::setStage(stage);
  bool unwound = false;
  runtime::events::runGuarded([&] {
    raise();
    unwound = false;
  });
  unwound = true;
  if (stage->getChildByName(GameError::MESSAGE_NAME)) std::cerr << "[shown on the stage]\n";
  loop.advanceMs(499);
  std::cerr << "[running at " << clock.nowMs() << " ms, unwound " << unwound << "]\n";
  loop.advanceMs(1);
  std::cerr << "[still running after the delay]\n";
}

class GameErrorDeathTest : public ::testing::Test {
 protected:
  // The threadsafe style starts the test binary again for the child, which runs the test from its
  // beginning up to the EXPECT_EXIT instead of going on from a bare fork.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GameErrorDeathTest, WritesShowsThenEndsTheProgramHalfASecondLater) {
  // The pattern is anchored at both ends. With the $ right after the 499 ms line, the child has to
  // end inside the following advanceMs(1): if it went on, the line about still running would be
  // added and the match would fail.
  EXPECT_EXIT(raiseAndWait([] { GameError::throwError(ErrorSingleton(typeid(Sprite))); }),
              ::testing::ExitedWithCode(GameError::EXIT_CODE),
              "^[a-z_]+: >>> Error \\[Type: Internal\\] \\[Code: 2\\] Class "
              "\"runtime::display::Sprite\" implements singleton and thus cannot be directly "
              "instantiated\\.\n"
              "[a-z_]+: Forced program termination\\.\n"
              "\\[shown on the stage\\]\n"
              "\\[running at 499 ms, unwound 1\\]\n$");
}

TEST_F(GameErrorDeathTest, AMissingChildLookupIsFatal) {
  // The holder has no children, so the lookup itself raises the error. Without anchors the text
  // may stand anywhere in the child's stderr.
  EXPECT_EXIT(raiseAndWait([] {
                Sprite holder;
                holder.setName("holder");
                ErrorHandler::getChildByName(holder, "nxtbtn", true);
              }),
              ::testing::ExitedWithCode(GameError::EXIT_CODE),
              "Object named \"holder\" expects a child named \"nxtbtn\"\\.");
}

// What the program would do during the 500 ms, counted: frames, timers, next-frame calls,
// services, clicks and keys.
struct Activity {
  // The defaulted comparison covers all six counters, so one stray call after the error is enough
  // to make two snapshots differ.
  int frames = 0, timers = 0, nextFrames = 0, services = 0, clicks = 0, keys = 0;
  bool operator==(const Activity&) const = default;
};

TEST(GameErrorHalt, OnlyTheCardIsDrawnUntilTheProgramEnds) {
  runtime::system::Diagnostics::reset();
  std::vector<std::string> log;
  runtime::system::Diagnostics::setRecorder(
      [&log](const std::string& line) { log.push_back(line); });
  runtime::driver::HeadlessHost host(800, 600);
  auto& player = host.player();
  auto& loop = player.loop();
  auto stage = std::static_pointer_cast<runtime::display::Stage>(player.stage().sharedFromThis());
  GameError::setStage(stage);
  Activity seen;
  auto button = std::make_shared<Sprite>();
  button->graphics().beginFill(0x3366CC);
  // The box spans x 0 to 100 and y 400 to 500, so the presses sent to (50, 450) further down lie
  // on it and would count if input still got through.
  button->graphics().drawRect(0, 400, 100, 100);
  button->graphics().endFill();
  stage->addChild(button);
  button->addEventListener(runtime::events::MouseEvent::CLICK,
                           [&](runtime::events::Event&) { ++seen.clicks; });
  stage->addEventListener(runtime::events::KeyboardEvent::KEY_DOWN,
                          [&](runtime::events::Event&) { ++seen.keys; });
  button->addEventListener(runtime::events::Event::ENTER_FRAME, [&](runtime::events::Event&) {
    ++seen.frames;
    // Both are asked for before the raise below, so in the third frame a 10 ms timer and a
    // next-frame call are still outstanding, and neither may run.
    loop.timers().setTimeout(10, [&] { ++seen.timers; });
    loop.timers().callLater([&] { ++seen.nextFrames; });
    if (seen.frames == 3) GameError::throwError(ErrorSingleton(typeid(Sprite)));
  });
  // A second fatal error in the same frame, after the first: the program is ending already.
  stage->addEventListener(runtime::events::Event::ENTER_FRAME, [&](runtime::events::Event&) {
    if (seen.frames == 3) GameError::throwError(ErrorAbstractClass(typeid(Sprite)));
  });
  loop.addService([&](double) { ++seen.services; });

  ::testing::internal::CaptureStderr();
  host.advanceFrames(3);
  const Activity atTheError = seen;
  // Eleven rounds of 45 ms make 495 ms, just short of the end; the 5 ms advanced near the end of
  // the test complete the 500.
  for (int i = 0; i < 11; ++i) {
    player.input().pointerDown({50, 450});
    player.input().pointerUp({50, 450});
    player.input().keyDown(65, 97);
    host.advanceMs(45);
  }
  ASSERT_FALSE(host.exitCode().has_value()) << "not before 500 ms";
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(seen, atTheError);
  EXPECT_EQ(seen.frames, 3);
  EXPECT_GT(loop.frameCount(), 12u) << "the frames go on";
  const auto card = stage->getChildByName(GameError::MESSAGE_NAME);
  EXPECT_EQ(
      std::count_if(stage->children().begin(), stage->children().end(),
                    [](const auto& child) { return child->name() == GameError::MESSAGE_NAME; }),
      1);
  ASSERT_NE(card, nullptr);
  // Rendered explicitly, so that the pixel read next comes from the stage as it is now.
  player.renderFrame();
  EXPECT_EQ(
      player.frame().pixel32(static_cast<int>(card->x()) + 6, static_cast<int>(card->y()) + 30),
      0xFFFFF4F7u)
      << "the card is drawn";
  // An equal error built afresh supplies the expected text. One line of it, one termination line
  // and a log size of 2 together show that the second error of that frame wrote nothing.
  const std::string message = ErrorSingleton(typeid(Sprite)).msg();
  for (const std::string& line : {message, std::string(GameError::TERMINATION)}) {
    EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
  }
  EXPECT_EQ(log.size(), 2u);
  std::size_t count = 0;
  for (auto at = said.find(">>> Error"); at != std::string::npos;
       at = said.find(">>> Error", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << said;
  EXPECT_EQ(said.find("uncaught"), std::string::npos) << said;
  host.advanceMs(5);
  EXPECT_EQ(host.exitCode(), GameError::EXIT_CODE);
  // The recorder refers to the local log, so it is taken out before the log goes out of scope.
  runtime::system::Diagnostics::setRecorder({});
}

TEST(ErrorHandler, FindsWhatIsThere) {
  Sprite holder;
  auto child = std::make_shared<Sprite>();
  child->setName("nxtbtn");
  holder.addChild(child);
  EXPECT_EQ(ErrorHandler::getChildByName<Sprite>(holder, "nxtbtn"), child);
  EXPECT_EQ(ErrorHandler::getChildByType<Sprite>(holder), child);
  // The holder is a Sprite and not the named container class itself, so the check returns
  // normally.
  ErrorHandler::checkAbstract(holder, typeid(runtime::display::DisplayObjectContainer));
}

}  // namespace
}  // namespace game_engine::error

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "game_engine/error/ErrorHandler.h"
#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/GameError.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Guarded.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::error {
namespace {

using runtime::display::Sprite;
using runtime::system::Clock;
using runtime::system::FrameLoop;

// Raises the error inside a handler of a manual-clock program with a stage, as the engine's
// code raises it, then moves the clock on: 499 ms, a line to say the program still runs, 1 ms.
void raiseAndWait(const std::function<void()>& raise) {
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
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GameErrorDeathTest, WritesShowsThenEndsTheProgramHalfASecondLater) {
  EXPECT_EXIT(raiseAndWait([] { GameError::throwError(ErrorSingleton(typeid(Sprite))); }),
              ::testing::ExitedWithCode(GameError::EXIT_CODE),
              ": >>> Error \\[Type: Internal\\] \\[Code: 2\\] Class \"runtime::display::Sprite\" "
              "implements singleton and thus cannot be directly instantiated\\.\n"
              "[a-z_]+: Forced program termination\\.\n"
              "(.|\n)*\\[shown on the stage\\]\n"
              "\\[running at 499 ms, unwound 1\\]\n$");
}

TEST_F(GameErrorDeathTest, AMissingChildLookupIsFatal) {
  EXPECT_EXIT(raiseAndWait([] {
                Sprite holder;
                holder.setName("holder");
                ErrorHandler::getChildByName(holder, "nxtbtn", true);
              }),
              ::testing::ExitedWithCode(GameError::EXIT_CODE),
              "Object named \"holder\" expects a child named \"nxtbtn\"\\.");
}

TEST(ErrorHandler, FindsWhatIsThere) {
  Sprite holder;
  auto child = std::make_shared<Sprite>();
  child->setName("nxtbtn");
  holder.addChild(child);
  EXPECT_EQ(ErrorHandler::getChildByName<Sprite>(holder, "nxtbtn"), child);
  EXPECT_EQ(ErrorHandler::getChildByType<Sprite>(holder), child);
  ErrorHandler::checkAbstract(holder, typeid(runtime::display::DisplayObjectContainer));
}

}  // namespace
}  // namespace game_engine::error

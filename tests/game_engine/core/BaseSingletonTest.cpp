/*
 * Checks that a singleton class is built once through its accessor, and that building it directly
 * ends the process with a set exit code and message. The small class here offers both ways:
 * getInstance() goes through the base's create(), makeDirectly() calls the constructor itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game_engine/core/BaseSingleton.h"
#include "game_engine/error/GameError.h"
#include "runtime/events/Guarded.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::core {
namespace {

class Registry : public BaseSingleton {
 public:
  static Registry& getInstance() {
    static const std::shared_ptr<Registry> instance = create<Registry>();
    return *instance;
  }
  // What a stray construction outside the accessor looks like.
  static std::shared_ptr<Registry> makeDirectly() {
    return std::shared_ptr<Registry>(new Registry());
  }
  bool locked() const { return isLocked(); }

 private:
  // The constructor is private, so create() in the base needs this friendship to reach it.
  friend class BaseSingleton;
  Registry() : BaseSingleton(typeid(Registry)) {}
};

TEST(BaseSingleton, TheAccessorMakesOneInstanceAndClosesTheLockAgain) {
  Registry& first = Registry::getInstance();
  EXPECT_EQ(&Registry::getInstance(), &first);
  EXPECT_TRUE(first.locked());
}

TEST(BaseSingletonDeathTest, ADirectConstructionIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit comes after a delay, not at the error itself: the guarded run returns, and advancing
  // the loop by EXIT_DELAY brings the exit about. That is why a loop is made current first.
  EXPECT_EXIT(
      {
        runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
        runtime::system::FrameLoop loop(clock);
        loop.makeCurrent();
        runtime::events::runGuarded([] { Registry::makeDirectly(); });
        loop.advanceMs(error::GameError::EXIT_DELAY);
      },
      ::testing::ExitedWithCode(error::GameError::EXIT_CODE),
      "Class \"game_engine::core::\\(anonymous namespace\\)::Registry\" implements singleton and "
      "thus cannot be directly instantiated\\.");
}

}  // namespace
}  // namespace game_engine::core

/*
 * Checks the rules of the global registry: when a key may be stored again, when it is locked, and
 * which keys demand a certain type. The tests on the registry share a fixture that gives each of
 * them a fresh services context, so nothing stored by one is seen by the next. The platform value,
 * which is fixed by its first setting, is tested without it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Globals.h"
#include "game_engine/core/Logger.h"
#include "game_engine/core/PlatformInfo.h"
#include "runtime/services/ServicesContext.h"

namespace game_engine::core {
namespace {

using runtime::value::Value;

class GlobalsTest : public ::testing::Test {
 protected:
  // Held for the length of the test. GoogleTest builds a new fixture object for each test, so each
  // starts with an empty registry.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();
};

TEST_F(GlobalsTest, EmptyRegistryGivesNone) {
  EXPECT_EQ(Globals::getInfo(), nullptr);
  EXPECT_EQ(Globals::getPlatform(), nullptr);
  EXPECT_EQ(Globals::getLogger(), nullptr);
  EXPECT_TRUE(Globals::getGameData().isNone());
  EXPECT_TRUE(Globals::getObject("anything").isNone());
}

TEST_F(GlobalsTest, AnOccupiedKeyIsReplacedOnlyWhenAsked) {
  auto first = std::make_shared<Logger>("Plumerina", "http://a");
  auto second = std::make_shared<Logger>("Plumerina", "http://b");
  EXPECT_TRUE(Globals::addObject(first, Globals::LOGGER));
  EXPECT_FALSE(Globals::addObject(second, Globals::LOGGER));
  EXPECT_EQ(Globals::getLogger(), first);
  // The third argument asks for the replacement; without it the call above returned false and left
  // the first logger in place.
  EXPECT_TRUE(Globals::addObject(second, Globals::LOGGER, true));
  EXPECT_EQ(Globals::getLogger(), second);
}

TEST_F(GlobalsTest, ALockedKeyIsNeverStoredAgain) {
  auto first = std::make_shared<Logger>("Plumerina", "http://a");
  // The fourth argument locks the key as it is stored.
  EXPECT_TRUE(Globals::addObject(first, Globals::LOGGER, false, true));
  EXPECT_FALSE(Globals::addObject(std::make_shared<Logger>("x", "y"), Globals::LOGGER, true));
  // Asking to replace does not get past the lock, not even with an empty value.
  EXPECT_FALSE(Globals::addObject(Value(), Globals::LOGGER, true, true));
  EXPECT_EQ(Globals::getLogger(), first);
}

TEST_F(GlobalsTest, ReservedKeysRefuseWrongTypes) {
  auto platform = std::make_shared<PlatformInfo>();
  auto info = std::make_shared<EngineGameInfo>();
  // A refused object leaves the key free, so the right type can still be stored below without
  // asking to replace.
  EXPECT_FALSE(Globals::addObject(platform, Globals::GAME_INFO));
  EXPECT_FALSE(Globals::addObject("a text", Globals::GAME_INFO));
  EXPECT_FALSE(Globals::addObject(info, Globals::PLATFORM_INFO));
  EXPECT_TRUE(Globals::addObject(info, Globals::GAME_INFO));
  EXPECT_TRUE(Globals::addObject(platform, Globals::PLATFORM_INFO));
  EXPECT_EQ(Globals::getInfo(), info);
  EXPECT_EQ(Globals::getPlatform(), platform);
  // The other keys take anything.
  EXPECT_TRUE(Globals::addObject(42, Globals::GAME_DATA));
  // The logger key accepts a number, but getLogger() then gives null, because what is stored is no
  // Logger.
  EXPECT_TRUE(Globals::addObject(42, Globals::LOGGER));
  EXPECT_EQ(Globals::getLogger(), nullptr);
  EXPECT_EQ(Globals::getGameData(), Value(42));
}

TEST(PlatformInfo, TheFirstValueStays) {
  PlatformInfo platform;
  EXPECT_FALSE(platform.isMobile());
  EXPECT_FALSE(platform.isWeb());
  platform.setPlatform(PlatformInfo::PLATFORM_MOBILE);
  // A second setting is ignored without an error, so the platform stays "mobile".
  platform.setPlatform(PlatformInfo::PLATFORM_WEB);
  EXPECT_EQ(platform.platform(), "mobile");
  EXPECT_TRUE(platform.isMobile());
  EXPECT_FALSE(platform.isWeb());
}

}  // namespace
}  // namespace game_engine::core

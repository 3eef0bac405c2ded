/*
 * Checks that classes registered at start-up can be looked up, created and found among children by
 * their qualified names. Registration fills state shared by the whole process, so it runs once,
 * before either test uses Class, Util or a container's search by type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/LevelButton.h"
#include "game/registerClasses.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/item/NextButton.h"
#include "game_engine/util/Class.h"
#include "game_engine/util/Util.h"
#include "shell/host/registerClasses.h"

namespace game {
namespace {

using game_engine::entity::Entity;
using game_engine::util::Class;
using game_engine::util::Util;

// The program's start-up as main has it: the host's classes, then the game's.
class ClassNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shell::host::registerClasses();
    // Unqualified, this resolves to the game's own function in the enclosing namespace.
    registerClasses();
  }
};

TEST_F(ClassNames, TheEngineTheKitAndTheGameAreKnownByNameFromStartUp) {
  for (const char* name :
       {"game_engine::item::NextButton", "game_engine::animation::Animation",
        "game_engine::unit::Unit", "game_engine::event::ChildEventParam", "kit::promotion::GiftBox",
        "kit::services::VirtualCrossController", "kit::ads::AdManager", "shell::host::frame02",
        "game::LevelButton", "game::GameRoot"}) {
    SCOPED_TRACE(name);
    const auto known = Class::known(std::string(name));
    // Stops the test before the empty optional would be dereferenced.
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->name(), name);
  }
}

TEST_F(ClassNames, ChildrenAreFoundByClassNameAndEntitiesMadeByNameAreWhole) {
  auto holder = Entity::make<Entity>();
  const auto made = Util::creatObjectByClassName("game_engine::item::NextButton")
                        .as<game_engine::item::NextButton>();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->mem_id().empty()) << "made through Entity::make, constructed whole";
  holder->addChild(made);
  auto level = std::make_shared<LevelButton>();
  holder->addChild(level);
  EXPECT_EQ(holder->container().getChildByType("game_engine::item::NextButton"), made);
  // The same button answers to a second class name, so the search is not limited to the name it
  // was created by.
  EXPECT_EQ(holder->container().getChildByType("game_engine::item::SmartButton"), made);
  EXPECT_EQ(holder->container().getChildByType("game::LevelButton"), level);
  // GameRoot is a registered name with no such child here, while NoSuchClass is not a class at
  // all; both must give null.
  EXPECT_EQ(holder->container().getChildByType("game::GameRoot"), nullptr);
  EXPECT_EQ(holder->container().getChildByType("NoSuchClass"), nullptr);
}

}  // namespace
}  // namespace game

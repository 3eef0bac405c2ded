/*
 * Tests the lookup and placing helpers an entity gets from its container, the tree that stores
 * values under paths of keys, and an entity's rotation and reverse play. Names are read as parts
 * between underscores, and most lookups compare whole parts. The lookup tests share one owner
 * whose children are added in a fixed order, and the expected lists and index distances follow
 * that order. Conditions that end the program are tried in death tests, outside the running test
 * process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Container.h"
#include "game_engine/entity/DictionaryTree.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/util/Class.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/driver/HeadlessHost.h"

namespace game_engine::entity {
namespace {

using runtime::display::DisplayObject;
using runtime::display::MovieClip;

// One frame is enough for lookups, which go by name, type and position.
std::shared_ptr<MovieClip> clip(const std::string& name, int frames = 1) {
  auto symbol = std::make_shared<runtime::display::ClipSymbol>();
  symbol->frameCount = frames;
  auto made = std::make_shared<MovieClip>(symbol, nullptr);
  made->setName(name);
  return made;
}

std::vector<std::string> names(const Container::Objects& objects) {
  std::vector<std::string> found;
  for (const auto& object : objects) found.push_back(object->name());
  return found;
}

TEST(ContainerNames, PartsIdsAndTags) {
  EXPECT_EQ(Container::constructName("hat", 3, "x"), "hat_3_x");
  EXPECT_EQ(Container::constructName(), "");
  EXPECT_EQ(Container::getIdParts("hat_3_x_12"), (std::vector<std::int64_t>{3, 12}));
  // An empty part counts as the number 0, while "hat" and "x" are skipped as not numeric.
  EXPECT_EQ(Container::getIdParts("hat__x"), (std::vector<std::int64_t>{0}));
  // Two underscores in a row leave an empty part between them; it is kept, so positions do not
  // shift.
  EXPECT_EQ(Container::getNameParts("a__b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(Container::hasTag("bg_cache_2", "cache"));
  EXPECT_FALSE(Container::hasTag("bgcache", "cache"));
}

class ContainerLookups : public ::testing::Test {
 protected:
  // The seven named clips get indices 0 to 6, the shape 7 and box_eye 8. Changing this order
  // changes the expected results below.
  void SetUp() override {
    for (const char* name :
         {"eye_left", "eye_left_2", "eye", "eyes_left", "star_1", "star_2", "star_4"}) {
      owner->addChild(clip(name));
    }
    auto shape = std::make_shared<runtime::display::Shape>();
    shape->setName("eye_shape");
    owner->addChild(shape);
    auto inner = clip("box_eye");
    inner->addChild(clip("eye_inner"));
    owner->addChild(inner);
  }
  std::shared_ptr<Entity> owner = Entity::make<Entity>();
};

TEST_F(ContainerLookups, ByPrefixNameNumberAndDepth) {
  Container& container = owner->container();
  // Whole parts must match from the start: "eyes_left" begins with another part and "eye" has no
  // second one. A prefix given as "eye_left" is split in the same way, so both forms find the same
  // clips.
  EXPECT_EQ(names(container.getChildrenByPrefix({"eye", "left"})),
            (std::vector<std::string>{"eye_left", "eye_left_2"}));
  EXPECT_EQ(names(container.getChildrenByPrefix({"eye_left"})),
            (std::vector<std::string>{"eye_left", "eye_left_2"}));
  // Direct clips only: the shape named eye_shape is not a clip.
  EXPECT_EQ(names(container.getChildrenByName("eye")),
            (std::vector<std::string>{"eye_left", "eye_left_2", "eye", "box_eye"}));
  // The flag asks for a numbered run, which ends at the first gap: star_4 is left out because
  // there is no star_3.
  EXPECT_EQ(names(container.getChildrenByName("star", true)),
            (std::vector<std::string>{"star_1", "star_2"}));
  EXPECT_EQ(container.getChildbyName("left")->name(), "eye_left");
  EXPECT_EQ(container.getChildbyName("nothing"), nullptr);
  EXPECT_EQ(container.getChildByType<runtime::display::Shape>()->name(), "eye_shape");
  // Seven clips and box_eye make eight. The shape has another type, and eye_inner is not a direct
  // child.
  EXPECT_EQ(container.getNumChildrenType<MovieClip>(), 8);
  // By class name: only a class the engine knows by name, and only clips.
  util::Class::of<MovieClip>();
  EXPECT_EQ(container.getChildByType("runtime::display::MovieClip")->name(), "eye_left");
  EXPECT_EQ(container.getChildByType("no::Such"), nullptr);
  // A clip's matches come before the clip.
  const auto deep = names(container.getChildrenByNameRec("eye"));
  EXPECT_EQ(deep, (std::vector<std::string>{"eye_left", "eye_left_2", "eye", "eye_shape",
                                            "eye_inner", "box_eye"}));
}

TEST_F(ContainerLookups, GrabJoinsThePartsAndLooksAtDirectChildrenOnly) {
  const Container& container = owner->container();
  EXPECT_EQ(container.grab("eye", "left", 2), owner->getChildByName("eye_left_2"));
  EXPECT_EQ(container.grab("star", 1)->name(), "star_1");
  // Any display object, not only clips.
  EXPECT_EQ(container.grab("eye", "shape")->name(), "eye_shape");
  EXPECT_EQ(container.grab("star", 3), nullptr);
  // eye_inner lies one level down, inside box_eye.
  EXPECT_EQ(container.grab("eye", "inner"), nullptr);
}

TEST_F(ContainerLookups, ReplaceChildTakesThePlaceAndTransform) {
  Container& container = owner->container();
  const auto old = owner->getChildByName("eye");
  old->setX(12);
  old->setScaleY(2);
  old->setRotation(30);
  // Read before the replacement, because afterwards the old clip has no parent to give an index.
  const int index = owner->getChildIndex(old.get());
  auto entity = Entity::make<Entity>();
  container.replaceChild(*old, entity);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(owner->getChildIndex(entity.get()), index);
  EXPECT_EQ(entity->x(), 12);
  EXPECT_EQ(entity->scaleY(), 2);
  EXPECT_DOUBLE_EQ(entity->rotation(), 30);
  EXPECT_FALSE(entity->aware());
  // The stars stand two to four places above the replaced clip.
  EXPECT_EQ(container.getMaxIndex(container.getChildrenByName("star")), index + 4);
  EXPECT_EQ(container.getMinIndex(container.getChildrenByName("star")), index + 2);
  EXPECT_EQ(container.storeChildren(std::vector<std::string>{"star_1", "star_2"}), 2);
  // The result counts the newly stored children: star_1 was stored by the call before, so star_4
  // alone is counted.
  EXPECT_EQ(container.storeChildren(std::vector<std::string>{"star_1", "star_4"}), 1);
}

TEST(ContainerDeathTest, BrokenConditionsEndTheProgram) {
  // This style starts the test program anew for each death check, which is more reliable than a
  // bare fork when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto owner = Entity::make<Entity>();
  auto stranger = clip("stranger");
  // The clip is not a child of the owner, so it has no place to hand over.
  EXPECT_EXIT(owner->container().replaceChild(*stranger, Entity::make<Entity>()),
              ::testing::ExitedWithCode(1), "has a method named \"replaceChild\"");
  EXPECT_EXIT(owner->container().getMaxIndex({}), ::testing::ExitedWithCode(1),
              "has a method named \"getMaxIndex\"");
  EXPECT_EXIT(owner->container().getMinIndex({stranger}), ::testing::ExitedWithCode(1),
              "has a method named \"getMinIndex\"");
  EXPECT_EXIT(owner->container().storeChildren(std::vector<std::string>{"nobody"}),
              ::testing::ExitedWithCode(1), "expects a child named \"nobody\"");
}

TEST(DictionaryTree, RemovingTheLastLeafEmptiesTheInnerNodes) {
  DictionaryTree<int> tree;
  tree.store({"p", "q", "r"}, 1);
  tree.store({"p", "s"}, 2);
  tree.remove({"p", "q", "r"});
  // Node q held nothing but r, so it went along with it. Node p stays, because s still hangs
  // there.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(tree.retrieve({"p", "q"})));
  EXPECT_FALSE(tree.isEmpty());
  EXPECT_EQ(tree.values(), std::vector<int>{2});
  tree.remove({"p", "s"});
  EXPECT_TRUE(tree.isEmpty());
  // Identity keys: two objects with equal content are two keys; a leaf in the way is replaced.
  int a = 0;
  int b = 0;
  tree.store({&a, true}, 3);
  tree.store({&b, true}, 4);
  tree.store({&a}, 5);
  // Storing 5 at {&a} displaced the whole branch that held 3, and the new leaf keeps that branch's
  // place before 4.
  EXPECT_EQ(tree.values(), (std::vector<int>{5, 4}));
  tree.store({&a, "deeper"}, 6);
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<DictionaryTree<int>>>(tree.retrieve({&a})));
  int walked = 0;
  // Each visited path is removed during the walk. Both leaves, 6 and 4, must still be visited, so
  // removal may not upset the iteration.
  tree.forEach([&](const auto& path, int) {
    ++walked;
    tree.remove(path);
  });
  EXPECT_EQ(walked, 2);
  EXPECT_TRUE(tree.isEmpty());
}

TEST(EntityMoves, RotationAndReversePlay) {
  runtime::driver::HeadlessHost host(100, 100);
  auto symbol = std::make_shared<runtime::display::ClipSymbol>();
  symbol->frameCount = 10;
  std::shared_ptr<Entity> entity;
  {
    // make() takes no symbol here, so the scope supplies the ten-frame timeline to the entity
    // constructed inside it.
    MovieClip::TimelineScope scope(symbol, nullptr);
    entity = Entity::make<Entity>();
  }
  entity->setRot(-90);
  EXPECT_DOUBLE_EQ(entity->rotation(), -90);  // 270 degrees, as the runtime keeps angles
  // 720 degrees is two full turns, which comes back as 0.
  entity->setRot(720);
  EXPECT_DOUBLE_EQ(entity->rotation(), 0);
  host.player().stage().addChild(entity);
  entity->gotoAndStop(2);
  entity->playReverse();
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    host.advanceFrames(1);
    frames.push_back(entity->currentFrame());
  }
  // From frame 2 it steps back to 1, wraps round to the last frame, 10, and goes on down.
  EXPECT_EQ(frames, (std::vector<int>{1, 10, 9, 8}));
  // Ends the reverse play: the next step goes forward, from 8 to 9.
  entity->play();
  host.advanceFrames(1);
  EXPECT_EQ(entity->currentFrame(), 9);
}

}  // namespace
}  // namespace game_engine::entity

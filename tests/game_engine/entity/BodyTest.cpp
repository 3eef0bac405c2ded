/*
 * Checks what a body adds to an entity: finding and hiding its item clips, taking another body's
 * place, and cloning itself. The item tests share a doll filled with two item clips, an ordinary
 * clip and a shape with an item's name, so both the name and the type decide. The replace and
 * clone tests build their own small scenes and look at the parent, child order, transform and
 * awareness afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game_engine/entity/Body.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"

namespace game_engine::entity {
namespace {

using runtime::display::MovieClip;

// Gives a three-frame clip that is playing from frame 2. A test can then tell a clip that was
// stopped where it stood from one that was rewound or never started.
std::shared_ptr<MovieClip> playingClip(const std::string& name) {
  auto symbol = std::make_shared<runtime::display::ClipSymbol>();
  symbol->frameCount = 3;
  auto made = std::make_shared<MovieClip>(symbol, nullptr);
  made->setName(name);
  made->gotoAndPlay(2);
  return made;
}

// A doll whose hideItems() the test can call.
class Doll : public Body {
 public:
  using Body::hideItems;
};

class BodyItems : public ::testing::Test {
 protected:
  // The names put "item" in the middle of one name and at the start of another, while "shoe" lacks
  // it.
  void SetUp() override {
    for (const char* name : {"hat_item_1", "shoe", "itemized"}) doll->addChild(playingClip(name));
    // Named like an item but not a clip, so not one.
    auto shape = std::make_shared<runtime::display::Shape>();
    shape->setName("item_shadow");
    doll->addChild(shape);
  }
  std::shared_ptr<MovieClip> child(const char* name) const {
    return std::dynamic_pointer_cast<MovieClip>(doll->getChildByName(name));
  }

  std::shared_ptr<Doll> doll = Entity::make<Doll>();
};

TEST_F(BodyItems, ItemsAreTheClipsNamedWithItemAnywhere) {
  std::vector<std::string> items;
  for (const auto& item : doll->getItems()) items.push_back(item->name());
  EXPECT_EQ(items, (std::vector<std::string>{"hat_item_1", "itemized"}));
  // This search goes by name alone, so the shape makes it three where getItems() gave two.
  EXPECT_EQ(doll->getElementsByName("item").size(), 3u);
  // The parts are joined with underscores into "hat_item_1" before the lookup.
  EXPECT_EQ(doll->grab("hat", "item", 1), child("hat_item_1"));
  EXPECT_EQ(doll->grab("item", "shadow")->name(), "item_shadow");
}

TEST_F(BodyItems, HidingTurnsTheItemsTransparentAndStopsThemAlone) {
  doll->hideItems();
  for (const char* name : {"hat_item_1", "itemized"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(child(name)->alpha(), 0);
    EXPECT_FALSE(child(name)->isPlaying());
    // Hiding stops an item on the frame it had reached and does not rewind it.
    EXPECT_EQ(child(name)->currentFrame(), 2);
  }
  EXPECT_EQ(child("shoe")->alpha(), 1);
  EXPECT_TRUE(child("shoe")->isPlaying());
  EXPECT_EQ(doll->getChildByName("item_shadow")->alpha(), 1);
}

TEST(BodyReplace, TakesTheOtherBodysPlaceInAnEntityOnly) {
  auto scene = Entity::make<Entity>();
  auto old = Entity::make<Body>();
  scene->addChild(playingClip("floor"));
  scene->addChild(old);
  scene->addChild(playingClip("lamp"));
  old->setX(10);
  old->setY(20);
  old->setScaleX(2);
  old->setRotation(45);
  auto fresh = Entity::make<Body>();
  // The new body takes index 1, between floor and lamp, so the drawing order holds. Position,
  // scale and rotation are carried over from the old one.
  fresh->replaceBody(old);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(fresh->parent(), scene.get());
  EXPECT_EQ(scene->getChildIndex(fresh.get()), 1);
  EXPECT_EQ(scene->numChildren(), 3);
  EXPECT_EQ(fresh->x(), 10);
  EXPECT_EQ(fresh->y(), 20);
  EXPECT_EQ(fresh->scaleX(), 2);
  EXPECT_DOUBLE_EQ(fresh->rotation(), 45);
  // It was placed, so it does not create itself on its own.
  EXPECT_FALSE(fresh->aware());

  // In a plain clip, or in nothing, the other body stays where it is.
  auto plain = playingClip("plain");
  auto kept = Entity::make<Body>();
  plain->addChild(kept);
  auto stranger = Entity::make<Body>();
  // Neither call may change anything: the first body sits in a plain clip and the second has no
  // parent. The stranger therefore stays unplaced and keeps its awareness.
  stranger->replaceBody(kept);
  stranger->replaceBody(Entity::make<Body>());
  EXPECT_EQ(kept->parent(), plain.get());
  EXPECT_EQ(stranger->parent(), nullptr);
  EXPECT_TRUE(stranger->aware());
}

TEST(BodyClone, IsANewPlainBodyAlsoFromADerivedOne) {
  auto plain = Entity::make<Body>();
  plain->addChild(playingClip("hat_item_1"));
  auto doll = Entity::make<Doll>();
  doll->addChild(playingClip("hat_item_1"));
  // Both originals are held as Body pointers, so clone() is called in the same way for the plain
  // and the derived one.
  for (const std::shared_ptr<Body>& original : std::vector<std::shared_ptr<Body>>{plain, doll}) {
    const std::shared_ptr<Body> copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // The exact dynamic type is compared, so a clone that was a Doll would fail here.
    EXPECT_EQ(typeid(*copy), typeid(Body));
    // Made as a body is: stopped, awareness reaching its children.
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(copy->recursive_awareness());
    // Cloning does not move the child out of the original.
    EXPECT_EQ(original->numChildren(), 1);
  }
}

}  // namespace
}  // namespace game_engine::entity

/*
 * Covers three walkers that visit a display subtree and act on what they find: one smooths
 * bitmaps, one switches pointer handling by name tag, and one turns tagged clips into cached
 * pictures and remembers them. The first tests call the walkers directly on small trees. The last
 * two put an entity and a unit on a stage and advance a frame, to show that creation runs the
 * walkers and that leaving the stage undoes or drops what they kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_engine/core/AutoMouseEventDisable.h"
#include "game_engine/core/BitmapSmooth.h"
#include "game_engine/core/CacheAsBitmap.h"
#include "game_engine/core/Memory.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/unit/Unit.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::core {
namespace {

using runtime::display::Bitmap;
using runtime::display::MovieClip;
using runtime::display::Sprite;

template <class T>
std::shared_ptr<T> named(const std::string& name) {
  auto made = std::make_shared<T>();
  made->setName(name);
  return made;
}

std::shared_ptr<Bitmap> picture() {
  return std::make_shared<Bitmap>(std::make_shared<runtime::display::BitmapData>(4, 4));
}

TEST(SubtreeWalkers, SmoothingAndPointerTagsReachEveryLevel) {
  Sprite root;
  auto outer = named<Sprite>("panel_mcf");
  auto inner = named<MovieClip>("btn_mef_2");
  auto plain = named<MovieClip>("btn_2");
  auto deep = picture();
  inner->addChild(deep);
  outer->addChild(inner);
  root.addChild(outer);
  root.addChild(plain);
  root.addChild(picture());

  BitmapSmooth(root).activate();
  // This bitmap lies three levels below the root, under outer and inner, while the one at index 2
  // is a direct child. Both must be reached.
  EXPECT_TRUE(deep->smoothing());
  EXPECT_TRUE(std::static_pointer_cast<Bitmap>(root.getChildAt(2))->smoothing());

  AutoMouseEventDisable(root).activate();
  // The two tags switch different properties: mcf turns off mouseChildren and leaves mouseEnabled
  // alone, and mef does the reverse. In "btn_mef_2" the tag stands between two other parts.
  EXPECT_FALSE(outer->mouseChildren());
  EXPECT_TRUE(outer->mouseEnabled());
  EXPECT_FALSE(inner->mouseEnabled());
  EXPECT_TRUE(inner->mouseChildren());
  EXPECT_TRUE(plain->mouseEnabled());
  // A tag is a whole part of the name, not a piece of one.
  auto lookalike = named<MovieClip>("mefistofeles");
  root.addChild(lookalike);
  // The walk is done again because the new clip was not in the tree the first time.
  AutoMouseEventDisable(root).activate();
  EXPECT_TRUE(lookalike->mouseEnabled());
}

TEST(SubtreeWalkers, CacheAsBitmapRemembersTheTaggedClipsAndTakesThemOut) {
  auto unit = named<MovieClip>("unit_cache");
  auto background = named<MovieClip>("bg_cache");
  auto star = named<MovieClip>("star_cache_1");
  auto button = named<MovieClip>("btn");
  background->addChild(star);
  unit->addChild(background);
  unit->addChild(button);

  // Construction already walks the tree and sets the flags. The starting clip counts too, which
  // gives three: unit, background and star.
  CacheAsBitmap cache(*unit);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_TRUE(star->cacheAsBitmap());
  EXPECT_TRUE(background->cacheAsBitmap());
  EXPECT_TRUE(unit->cacheAsBitmap());
  EXPECT_FALSE(button->cacheAsBitmap());

  cache.deleteAll();
  EXPECT_EQ(cache.size(), 0u);
  // Each had a parent when its turn came (the star went before its background), except the
  // unit itself, which stays as it is.
  EXPECT_EQ(star->parent(), nullptr);
  EXPECT_FALSE(star->cacheAsBitmap());
  EXPECT_EQ(background->parent(), nullptr);
  EXPECT_TRUE(unit->cacheAsBitmap());
  // An untagged clip was never remembered, so it keeps its place.
  EXPECT_EQ(button->parent(), unit.get());
}

TEST(SubtreeWalkers, AnEntitysCreationAppliesThemAndItsDestructionDropsItsRecord) {
  runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
  runtime::system::FrameLoop loop(clock);
  loop.makeCurrent();
  auto stage = std::make_shared<runtime::display::Stage>(800, 600);
  auto entity = entity::Entity::make<entity::Entity>();
  auto button = named<MovieClip>("play_mef");
  auto art = picture();
  entity->addChild(button);
  entity->addChild(art);
  // The id exists before creation, so values can be stored for an entity that is not on a stage
  // yet.
  const std::string id = entity->mem_id();
  ASSERT_EQ(id.size(), Memory::ID_SIZE);
  Memory::storeValue(id, "score", 3);
  stage->addChild(entity);
  // Creation happens in this frame, and the walkers then find the children added above.
  loop.advanceFrames(1);
  ASSERT_TRUE(entity->created());
  EXPECT_FALSE(button->mouseEnabled());
  EXPECT_TRUE(art->smoothing());
  EXPECT_TRUE(Memory::has(id));
  // Removal destroys the entity inside this call, without waiting for a frame, and the record goes
  // with it.
  stage->removeChild(entity.get());
  EXPECT_FALSE(Memory::has(id));
}

TEST(SubtreeWalkers, AUnitKeepsItsCacheClipsAsPicturesForItsLife) {
  runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
  runtime::system::FrameLoop loop(clock);
  loop.makeCurrent();
  auto stage = std::make_shared<runtime::display::Stage>(800, 600);
  auto screen = entity::Entity::make<unit::Unit>();
  auto background = named<MovieClip>("bg_cache");
  screen->addChild(background);
  screen->addChild(named<MovieClip>("bg"));
  // No cache exists before creation, so callers have to expect null until then.
  EXPECT_EQ(screen->cache_as_bitmap(), nullptr);
  stage->addChild(screen);
  loop.advanceFrames(1);
  ASSERT_TRUE(screen->created());
  ASSERT_NE(screen->cache_as_bitmap(), nullptr);
  // One, because "bg" carries no tag.
  EXPECT_EQ(screen->cache_as_bitmap()->size(), 1u);
  EXPECT_TRUE(background->cacheAsBitmap());
  stage->removeChild(screen.get());
  EXPECT_FALSE(background->cacheAsBitmap());
  EXPECT_EQ(background->parent(), nullptr);
  // The cache object outlives the destruction and is merely emptied, so the pointer is still valid
  // here.
  EXPECT_EQ(screen->cache_as_bitmap()->size(), 0u);
}

}  // namespace
}  // namespace game_engine::core

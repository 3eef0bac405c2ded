/*
 * Checks objects whose visibility is switched as a group, and the dotted names given to display
 * paths. Managed::add hides or shows a new object to match the current default and runs the
 * matching callback; Managed::updateAll changes that default and the registered objects with it.
 * GiftBox has a default and an updateAll of its own, and switching them leaves Managed's default
 * alone.
 */
#include <gtest/gtest.h>

#include "kit/ads/AdManager.h"
#include "kit/promotion/NameUtil.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/module/ApplicationDomain.h"
#include "tests/kit/promotion/PromotionFixture.h"

namespace tests::kit::promotion {
namespace {

using ::kit::promotion::GiftBox;
using ::kit::promotion::Managed;
using ::kit::promotion::NameUtil;
using runtime::display::Sprite;

using ManagedTest = PromotionTest;

TEST_F(ManagedTest, HiddenUntilUpdatedThenShownTogether) {
  std::vector<std::string> calls;
  auto first = std::make_shared<Sprite>();
  auto second = std::make_shared<Sprite>();
  EXPECT_TRUE(Managed::add(
      first, [&] { calls.push_back("show 1"); }, [&] { calls.push_back("hide 1"); }));
  EXPECT_TRUE(Managed::add(second, nullptr, [&] { calls.push_back("hide 2"); }));
  EXPECT_FALSE(first->visible());
  EXPECT_EQ(calls, (std::vector<std::string>{"hide 1", "hide 2"}));

  // A second registration keeps the first callbacks and only takes the current visibility.
  first->setVisible(true);
  EXPECT_FALSE(Managed::add(first, [&] { calls.push_back("other"); }));
  EXPECT_FALSE(first->visible());

  calls.clear();
  Managed::updateAll(true);
  EXPECT_TRUE(first->visible() && second->visible());
  // The second sprite has no show callback, and the first sprite's runs for it as well, hence two
  // equal entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"show 1", "show 1"}));

  auto late = std::make_shared<Sprite>();
  bool lateShown = false;
  // updateAll(true) has left the default at shown, so this one appears and is called at once.
  Managed::add(late, [&] { lateShown = true; });
  EXPECT_TRUE(late->visible());
  EXPECT_TRUE(lateShown);

  calls.clear();
  Managed::updateAll(false);
  EXPECT_FALSE(first->visible() || second->visible() || late->visible());
  // The late sprite has no hide callback, so its turn too runs the first sprite's.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide 1", "hide 2", "hide 1"}));
  EXPECT_FALSE(Managed::add(nullptr));
}

TEST_F(ManagedTest, GiftBoxesFollowTheirOwnDefault) {
  // Creation by symbol name must give a box that registers itself, just as make_shared does
  // further down.
  auto early = std::dynamic_pointer_cast<GiftBox>(
      runtime::module::ApplicationDomain::current()->create(GiftBox::SYMBOL));
  ASSERT_TRUE(early);
  EXPECT_FALSE(early->visible());
  EXPECT_GT(early->totalFrames(), 1);
  GiftBox::updateAll(true);
  EXPECT_TRUE(early->visible());
  EXPECT_TRUE(std::make_shared<GiftBox>()->visible());
  EXPECT_FALSE(Managed::defaultVisibility());

  stage().addChild(early);
  int requests = 0;
  // A click on the box turns into a request heard on the stage, so the box has to be there first.
  stage().addEventListener(::kit::ads::AdManager::SHOW_CROSS_PROMOTION,
                           [&](runtime::events::Event&) { ++requests; });
  early->dispatchEvent(runtime::events::MouseEvent(runtime::events::MouseEvent::CLICK, true));
  EXPECT_EQ(requests, 1);
}

TEST_F(ManagedTest, DisplayPathsStopBelowTheStage) {
  auto container = std::make_shared<Sprite>();
  auto thumb = std::make_shared<Sprite>();
  auto logo = std::make_shared<Sprite>();
  thumb->setName("thumb");
  logo->setName("logo3");
  container->addChild(thumb);
  thumb->addChild(logo);
  stage().addChild(container);
  // The stage's direct child is not part of the path, so logo's starts at thumb and container
  // itself has none.
  EXPECT_EQ(NameUtil::displayObjectToString(logo.get()), "thumb.logo3");
  EXPECT_EQ(NameUtil::displayObjectToString(thumb.get()), "thumb");
  EXPECT_EQ(NameUtil::displayObjectToString(container.get()), std::nullopt);
  EXPECT_EQ(NameUtil::displayObjectToString(nullptr), std::nullopt);
  stage().removeChild(container.get());
  // Off the stage the walk ends at the top of the chain, which is part of the path.
  container->setName("box");
  EXPECT_EQ(NameUtil::displayObjectToString(logo.get()), "box.thumb.logo3");
}

}  // namespace
}  // namespace tests::kit::promotion

/*
 * Looks up display objects by path on a small tree and checks which instance wins, what the
 * failure text says, when an object counts as shown and where its centre lies. A path with one
 * slash walks child names down from the stage, while two slashes start at a matching name at any
 * depth. The two sprites named btn make the second form ambiguous, and stacking order and
 * visibility settle it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/InstanceFinder.h"

namespace runtime::driver {
namespace {

using display::Sprite;

// The position is relative to the parent and the square is drawn from the local origin, so its
// centre lies size / 2 further along both axes.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double size) {
  auto sprite = std::make_shared<Sprite>();
  sprite->setName(name);
  sprite->setX(x);
  sprite->setY(y);
  sprite->graphics().beginFill(0xFF0000);
  sprite->graphics().drawRect(0, 0, size, size);
  sprite->graphics().endFill();
  return sprite;
}

InstancePath path(const std::string& text) {
  std::string error;
  auto parsed = InstancePath::parse(text, error);
  // The parser's own message goes into the failure report.
  EXPECT_TRUE(parsed) << error;
  return *parsed;
}

// stage
//   screen
//     panel
//       btn "lower"
//     top
//       btn "upper"
//         label
struct InstanceFinderFixture : ::testing::Test {
  std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(800, 600);
  std::shared_ptr<Sprite> screen = box("screen", 0, 0, 10);
  std::shared_ptr<Sprite> panel = box("panel", 0, 0, 10);
  std::shared_ptr<Sprite> lower = box("btn", 100, 100, 50);
  std::shared_ptr<Sprite> top = box("top", 0, 0, 10);
  std::shared_ptr<Sprite> upper = box("btn", 200, 300, 40);
  std::shared_ptr<Sprite> label = box("label", 10, 10, 4);
  InstanceFinder finder{*stage};
  std::string why;

  void SetUp() override {
    stage->addChild(screen);
    screen->addChild(panel);
    panel->addChild(lower);
    screen->addChild(top);
    top->addChild(upper);
    upper->addChild(label);
  }
};

TEST_F(InstanceFinderFixture, AnywhereTakesTheTopmostVisibleInstance) {
  // The sprite top was added to screen after panel, so what it holds is stacked above panel's btn.
  EXPECT_EQ(finder.find(path("//btn"), why), upper);
  upper->setVisible(false);
  panel->setVisible(true);
  // As the stage's last child this box is the topmost btn of all, but it is hidden, so the search
  // passes over it and over upper to reach lower.
  stage->addChild(box("btn", 0, 0, 5))->setVisible(false);
  EXPECT_EQ(finder.find(path("//btn"), why), lower);
  lower->setVisible(false);
  // None is visible: the topmost at all, so that hidden and exists can be asked of it.
  EXPECT_EQ(finder.find(path("//btn"), why)->parent(), stage.get());
  EXPECT_FALSE(InstanceFinder::isShown(*finder.find(path("//btn"), why)));
}

TEST_F(InstanceFinderFixture, PathsWalkNamesAndSayWhereTheyStopped) {
  EXPECT_EQ(finder.find(path("/screen/top/btn/label"), why), label);
  EXPECT_EQ(finder.find(path("//btn/label"), why), label);
  EXPECT_EQ(finder.find(path("/screen/top/nope"), why), nullptr);
  // The message names the part of the path that was found, so a reader sees which step failed.
  EXPECT_EQ(why, "no child named nope under /screen/top");
  EXPECT_EQ(finder.find(path("/nope"), why), nullptr);
  EXPECT_EQ(why, "no child named nope under the stage");
  EXPECT_EQ(finder.find(path("//nope"), why), nullptr);
  EXPECT_EQ(why, "no instance named nope on the stage");
  // Emptied so that the text checked next must come from this search.
  why.clear();
  EXPECT_EQ(finder.find(path("//btn/nope"), why), nullptr);
  EXPECT_EQ(why, "no child named nope under //btn");
}

TEST_F(InstanceFinderFixture, ShownNeedsTheStageAndEveryAncestorVisible) {
  EXPECT_TRUE(InstanceFinder::isShown(*label));
  top->setVisible(false);
  EXPECT_FALSE(InstanceFinder::isShown(*label));
  top->setVisible(true);
  // Each visible flag is still set here, but the chain of parents no longer reaches the stage.
  screen->removeChild(top.get());
  EXPECT_FALSE(InstanceFinder::isShown(*label));
}

TEST_F(InstanceFinderFixture, CentreIsTheMiddleOfTheStageBoundsPlusTheOffset) {
  top->setX(50);
  // The offset after @ is added to the centre: x = 50 + 200 + 20 - 20 = 250 and y = 300 + 20 + 10
  // = 330. The label lies inside its parent's 40 pixel square, so it doesn't widen the bounds.
  const geom::Point centre = finder.centre(*upper, path("//btn@-20,10"));
  EXPECT_DOUBLE_EQ(centre.x, 50 + 200 + 20 - 20);
  EXPECT_DOUBLE_EQ(centre.y, 300 + 20 + 10);
}

}  // namespace
}  // namespace runtime::driver

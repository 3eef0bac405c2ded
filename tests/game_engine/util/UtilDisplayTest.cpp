/*
 * Checks the display-tree helpers on one small scene: finding objects by name, type, path or
 * point, moving them between containers, and converting points between coordinate spaces. The
 * fixture builds the tree anew for each of its tests, so a test may rearrange it, but later lines
 * in a test depend on earlier changes there. Expected numbers follow from the offsets of the scene
 * and the panel, added up from the stage down. The last two tests build their own objects, for
 * copying clip states and for frame events off the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_engine/util/Util.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::util {
namespace {

using runtime::display::DisplayObject;
using runtime::display::MovieClip;
using runtime::display::Shape;
using runtime::display::Sprite;
using runtime::geom::Point;

// Has no drawing of its own, so its bounds and hits come from its children.
std::shared_ptr<Sprite> sprite(const std::string& name, double x = 0, double y = 0) {
  auto made = std::make_shared<Sprite>();
  made->setName(name);
  made->setX(x);
  made->setY(y);
  return made;
}

// Drawn from its own origin, so its position is also its upper left corner and size / 2 its
// centre.
std::shared_ptr<Shape> square(const std::string& name, double size) {
  auto made = std::make_shared<Shape>();
  made->setName(name);
  made->graphics().beginFill(0x3366CC);
  made->graphics().drawRect(0, 0, size, size);
  made->graphics().endFill();
  return made;
}

// Keeps the order found, because the tests check the order of results as well as their content.
std::vector<std::string> names(const Util::Objects& objects) {
  std::vector<std::string> found;
  for (const auto& object : objects) found.push_back(object->name());
  return found;
}

// stage > scene(100, 50) > [panel > [eye_left, eye_right], lips]
class UtilDisplayTest : public ::testing::Test {
 protected:
  // The order of adding sets the depth: the panel gets index 0 in the scene and the lips index 1,
  // above it. Index checks and point lookups rely on this.
  void SetUp() override {
    stage->addChild(scene);
    scene->addChild(panel);
    panel->addChild(eyeLeft);
    panel->addChild(eyeRight);
    scene->addChild(lips);
  }
  std::shared_ptr<runtime::display::Stage> stage =
      std::make_shared<runtime::display::Stage>(800, 600);
  // With the panel at (10, 10) in a scene at (100, 50), both eyes cover 110 to 130 by 60 to 80 on
  // the stage, and the lips 100 to 140 by 50 to 90.
  std::shared_ptr<Sprite> scene = sprite("scene", 100, 50);
  std::shared_ptr<Sprite> panel = sprite("panel", 10, 10);
  std::shared_ptr<Shape> eyeLeft = square("eye_left", 20);
  std::shared_ptr<Shape> eyeRight = square("eye_right", 20);
  std::shared_ptr<Shape> lips = square("lips", 40);
};

TEST_F(UtilDisplayTest, LookupsByNameTypeAndPath) {
  EXPECT_EQ(names(Util::getChildrenByNameRec(*scene, "eye", true)),
            (std::vector<std::string>{"eye_left", "eye_right"}));
  // Depth first, a container's matches before the container itself.
  EXPECT_EQ(names(Util::getChildrenByNameRec(*scene, "e", true)),
            (std::vector<std::string>{"eye_left", "eye_right", "panel"}));
  EXPECT_EQ(names(Util::getChildrenByNameRec(*scene, "panel")), std::vector<std::string>{"panel"});
  // Matches a part of the name without being asked to, while getAncestorByName below wants the
  // whole name unless given true.
  EXPECT_EQ(names(Util::getChildrenByName(*panel, "right")), std::vector<std::string>{"eye_right"});
  // The panel comes first but is a Sprite, so the lips are the scene's first direct Shape. The
  // recursive call after it also counts the two eyes.
  EXPECT_EQ(Util::getChildType<Shape>(*scene), lips);
  EXPECT_EQ(Util::getChildrenByTypeRec<Shape>(*scene).size(), 3u);
  EXPECT_TRUE(Util::hasChildNameType<Sprite>(*scene, "panel"));
  EXPECT_FALSE(Util::hasChildNameType<Shape>(*scene, "panel"));
  // Gives the direct child of the first object on whose branch the second lies, not the immediate
  // parent by definition. The lips are outside the panel, hence null.
  EXPECT_EQ(Util::findChildContaining(*scene, *eyeLeft), panel);
  EXPECT_EQ(Util::findChildContaining(*panel, *lips), nullptr);
  EXPECT_EQ(Util::getAncestorByName(*eyeLeft, "scen", true), scene.get());
  EXPECT_EQ(Util::getAncestorByName(*eyeLeft, "scen"), nullptr);
  EXPECT_EQ(Util::findAncestorOfClass<Sprite>(*eyeLeft), panel.get());
  // With true the search begins at the object itself, without it at the parent.
  EXPECT_EQ(Util::findAncestorOfClass<Sprite>(*panel, true), panel.get());
  EXPECT_EQ(Util::getParentByType<runtime::display::Stage>(*eyeLeft), nullptr)
      << "the root is never given";
  EXPECT_EQ(&Util::getRoot(*eyeLeft), stage.get());
  // Under a loaded content's root the walk stops before that root.
  scene->setRootMarker(true);
  EXPECT_EQ(Util::getParentByType<Sprite>(*eyeLeft), panel.get());
  EXPECT_EQ(Util::getParentByType<Sprite>(*lips), nullptr);
  EXPECT_EQ(Util::findAncestorOfClass<Sprite>(*lips), scene.get()) << "the root included";

  // Each ".." climbs one parent, from the eye to the panel to the scene, and "lips" is then looked
  // up there.
  EXPECT_EQ(Util::getDisplayObjectByPath(*eyeLeft, "../../lips"), lips.get());
  // A leading slash starts at the stage, even though the scene now bears the root marker. The
  // fourth argument, used last, sets another start.
  EXPECT_EQ(Util::getDisplayObjectByPath(*lips, "/scene/panel/./eye_right"), eyeRight.get());
  EXPECT_EQ(Util::getDisplayObjectByPath(*lips, "/scene/missing/eye_right"), nullptr);
  EXPECT_EQ(Util::getDisplayObjectByPath(*lips, "/panel", scene.get()), panel.get());
}

TEST_F(UtilDisplayTest, SurgeryKeepsPlaceAndOrder) {
  auto under = square("under", 5);
  // The eye is not a direct child of the scene, so the new square goes beneath the panel that
  // holds it, takes index 0 and, with true, the panel's position.
  Util::addChildUnderNested(under, *eyeLeft, *scene, true);
  EXPECT_EQ(scene->getChildIndex(under.get()), 0);
  EXPECT_EQ(Util::getPos(*under), Util::getPos(*panel));
  auto above = square("above", 5);
  Util::addChildAbove(above, *panel, false);
  EXPECT_EQ(scene->getChildIndex(above.get()), 2);

  // The scene now holds under, panel, above and lips, so the replacement must take over index 3.
  Util::replace(*lips, square("mouth", 10));
  EXPECT_EQ(scene->getChildByName("lips"), nullptr);
  EXPECT_EQ(scene->getChildIndex(scene->getChildByName("mouth").get()), 3);

  // Relocated from the panel to the stage, the eye stays where it was seen.
  eyeRight->setX(30);
  // The turn makes a plain shift of x and y insufficient. The eye's point (5, 5) is (35, 5) in the
  // panel, (-5, 35) once turned, and (105, 95) on the stage. Relocating has to keep that and hand
  // the 90 degrees to the eye.
  panel->setRotation(90);
  const Point before = eyeRight->localToGlobal({5, 5});
  Util::relocate(eyeRight, *stage);
  EXPECT_EQ(eyeRight->parent(), stage.get());
  const Point after = eyeRight->localToGlobal({5, 5});
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  EXPECT_NEAR(Util::globalRotation(*eyeRight), 90, 1e-9);

  auto placed = square("placed", 4);
  // The offset is measured in the turned panel: (1, 0) becomes (0, 1) there, so the square lands
  // at (110, 61) rather than (111, 60).
  Util::addChildAtPosOf(*stage, placed, *panel, -1, Point{1, 0});
  const Point expected = panel->localToGlobal({1, 0});
  EXPECT_NEAR(placed->x(), expected.x, 1e-9);
  EXPECT_NEAR(placed->y(), expected.y, 1e-9);
}

TEST_F(UtilDisplayTest, GeometryConversions) {
  EXPECT_EQ(Util::getPos(*panel), (Point{10, 10}));
  Util::setDiffPos(*panel, {5, -5});
  EXPECT_EQ(Util::getPos(*panel), (Point{15, 5}));
  // Adds the offsets on the way up: 1 + 15 + 100 is 116 and 2 + 5 + 50 is 57. Localized to the
  // scene, the last pair is left out, giving (16, 7).
  const Point global = Util::getGlobalPoint(*eyeLeft, {1, 2});
  EXPECT_EQ(global, (Point{116, 57}));
  EXPECT_EQ(Util::localizePoint(*scene, *eyeLeft, {1, 2}), (Point{16, 7}));
  EXPECT_EQ(Util::getLocalCenter(*lips), (Point{20, 20}));
  EXPECT_EQ(Util::getGlobalCenter(*lips), (Point{120, 70}));
  EXPECT_EQ(Util::getUpperLeftCorner(*panel), (Point{15, 5}));
  EXPECT_DOUBLE_EQ(Util::getDistance({0, 0}, {3, 4}), 5);
  std::array<double, 2> pair{1, 0};
  // Turns the pair in place. A quarter turn takes (1, 0) to (0, 1), with a tolerance because the
  // cosine is not exactly 0.
  Util::rotateXY(pair, Util::PI2 / 4);
  EXPECT_NEAR(pair[0], 0, 1e-12);
  EXPECT_NEAR(pair[1], 1, 1e-12);
  // The corner moves by the scene's offset, 110 - 100 and 60 - 50. The size stays, as nothing here
  // is scaled.
  const auto local = Util::globalRectToLocalRect(*lips, {110, 60, 7, 8});
  EXPECT_EQ(local.x, 10);
  EXPECT_EQ(local.y, 10);
  EXPECT_EQ(local.width, 7);

  // Degrees below 0 or from 360 up are turned into [0, 360) (the runtime shows 270 as -90).
  Util::setRot(*panel, -90);
  EXPECT_DOUBLE_EQ(panel->rotation(), -90);
  Util::setRot(*panel, 720);
  EXPECT_DOUBLE_EQ(panel->rotation(), 0);
}

TEST_F(UtilDisplayTest, ObjectsUnderAPointByClass) {
  // The eyes are stacked at stage 110..130, and the lips, above the panel, cover 100..140.
  const auto sprites = Util::getObjectsUnderPointByClass<Sprite>(*stage, {115, 65});
  // From the topmost object down (lips, eye_right, eye_left) each gives its nearest Sprite not
  // yet collected: eye_left finds none left.
  EXPECT_EQ(names({sprites.begin(), sprites.end()}), (std::vector<std::string>{"scene", "panel"}));
  // A limit of 0 means no limit, and false makes each hit give its whole chain of parents. Those
  // already collected are not repeated, so eye_right adds just itself and the panel.
  const auto all =
      Util::getObjectsUnderPointByClass<DisplayObject>(*stage, {115, 65}, 0, {}, false);
  EXPECT_EQ(names({all.begin(), all.end()}),
            (std::vector<std::string>{"lips", "scene", "stage", "eye_right", "panel", "eye_left"}));
  // Stops at two results, before eye_left is reached.
  const auto two =
      Util::getObjectsUnderPointByClass<DisplayObject>(*stage, {115, 65}, 2, {panel.get()});
  EXPECT_EQ(names({two.begin(), two.end()}), (std::vector<std::string>{"lips", "eye_right"}));
}

TEST_F(UtilDisplayTest, BoundingBoxAndBitmapClone) {
  Util::applyBoundingBox(*panel, 0.5, 0x00FF00);
  // The box is added as a child on top of the eyes, at index 2. The eyes coincide, so it measures
  // 20 by 20.
  ASSERT_EQ(panel->numChildren(), 3);
  const auto box = panel->getChildAt(2)->getBounds(panel.get());
  EXPECT_EQ(box.width, 20);
  EXPECT_EQ(box.height, 20);

  const auto clone = Util::createBitmapClone(*lips, {400, 300});
  EXPECT_TRUE(clone->smoothing());
  EXPECT_EQ(clone->bitmapData()->width(), 40);
  EXPECT_DOUBLE_EQ(clone->scaleX(), Util::CLONE_SCALE);
  // By default the point is the centre of the clone, so half the scaled width is taken off. The
  // call with two true arguments puts the upper left corner there instead.
  EXPECT_DOUBLE_EQ(clone->x(), 400 - 40 * Util::CLONE_SCALE / 2);
  const auto kept = Util::createBitmapClone(*lips, {400, 300}, true, true);
  EXPECT_EQ(Util::getPos(*kept), (Point{400, 300}));
  // The top byte of the pixel is its alpha, and 0xFF shows that the middle of the square is
  // opaque.
  EXPECT_EQ(kept->bitmapData()->getPixel32(20, 20) >> 24, 0xFFu) << "the square is drawn in";
}

TEST(UtilClone, CopiesFramesAndVisibilitiesOfClipsByIndex) {
  auto symbol = std::make_shared<runtime::display::ClipSymbol>();
  symbol->frameCount = 5;
  // Each call gives a separate clip with one child of five frames. Source and copy thus have the
  // same structure, which matching by index needs.
  const auto clip = [&] {
    auto outer = std::make_shared<MovieClip>();
    outer->addChild(std::make_shared<MovieClip>(symbol, nullptr));
    return outer;
  };
  auto source = clip(), copy = clip();
  auto sourceChild = std::static_pointer_cast<MovieClip>(source->getChildAt(0));
  sourceChild->gotoAndStop(4);
  sourceChild->setVisible(false);
  EXPECT_TRUE(Util::clone(*source, *copy));
  auto copyChild = std::static_pointer_cast<MovieClip>(copy->getChildAt(0));
  EXPECT_EQ(copyChild->currentFrame(), 4);
  // clone() carries over the frame but not the visibility, which takes the separate call below.
  EXPECT_TRUE(copyChild->visible());
  EXPECT_TRUE(Util::copyVisibilities(*source, *copy));
  EXPECT_FALSE(copyChild->visible());
  Sprite other;
  // A plain Sprite has no frames to copy to, so the call reports false.
  EXPECT_FALSE(Util::clone(*source, other));
}

TEST(UtilEvents, InvisibleEnterFrameIsHeldBackOffTheStage) {
  runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
  runtime::system::FrameLoop loop(clock);
  loop.makeCurrent();
  auto stage = std::make_shared<runtime::display::Stage>(800, 600);
  auto object = sprite("dancer");
  int frames = 0;
  object->addEventListener(runtime::events::Event::ENTER_FRAME,
                           [&](runtime::events::Event&) { ++frames; });
  // Holds the listener back just while the object is off the stage: no calls in the first three
  // frames, three once it is added. After resuming, the two frames off the stage count too, making
  // five.
  Util::stopInvisibleEnterFrame(*object);
  loop.advanceFrames(3);
  EXPECT_EQ(frames, 0);
  stage->addChild(object);
  loop.advanceFrames(3);
  EXPECT_EQ(frames, 3);
  stage->removeChild(object.get());
  Util::resumeInvisibleEnterFrame(*object);
  loop.advanceFrames(2);
  EXPECT_EQ(frames, 5);

  // Manual clock: sleeping moves it on.
  const double before = clock.nowMs();
  Util::sleep(250);
  EXPECT_DOUBLE_EQ(clock.nowMs() - before, 250);
}

}  // namespace
}  // namespace game_engine::util

/*
 * Checks where display objects are and what a point hits. The geometry tests compare coordinates,
 * bounds and matrices worked out by hand; the hit tests go on to pixel-exact shapes, masks, the
 * caching and sharing of hit masks, and the choice of the object that takes pointer input. Most
 * scenes hang under a Stage, whose coordinates hitTestPoint and inputTargetAt use, while
 * hitContent takes points in the object's own space. Setting a mask or adding a child can close a
 * loop of references, so several tests also check that such loops are refused or come to an end.
 */
#include <gtest/gtest.h>

#include "runtime/display/HitMask.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace runtime::display {
namespace {

// The rectangle is drawn at x, y in the shape's own space while the shape stays at the origin, so
// a later setX adds to that offset.
std::shared_ptr<Shape> square(double x, double y, double size) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(x, y, size, size);
  s->graphics().endFill();
  return s;
}

// Centred on the shape's origin, so the bounds run from -radius to radius.
std::shared_ptr<Shape> circle(double radius) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawCircle(0, 0, radius);
  return s;
}

void expectRect(const geom::Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-6);
  EXPECT_NEAR(r.y, y, 1e-6);
  EXPECT_NEAR(r.width, w, 1e-6);
  EXPECT_NEAR(r.height, h, 1e-6);
}

TEST(Geometry, CoordinatesThroughNestedTransforms) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto outer = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  stage->addChild(outer);
  outer->addChild(inner);
  outer->setX(100);
  outer->setScaleX(2);
  outer->setScaleY(2);
  inner->setY(10);
  inner->setRotation(90);
  // Inner to outer: (5, 0) turned by 90 degrees is (0, 5), moved down 10 is (0, 15), doubled is
  // (0, 30), and moved right 100 is (100, 30).
  geom::Point g = inner->localToGlobal({5, 0});
  EXPECT_NEAR(g.x, 100, 1e-9);
  EXPECT_NEAR(g.y, 30, 1e-9);
  geom::Point back = inner->globalToLocal(g);
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(Geometry, BoundsOfContentAndChildren) {
  auto parent = std::make_shared<Sprite>();
  auto child = square(0, 0, 10);
  parent->addChild(child);
  child->setX(20);
  child->setScaleX(3);
  auto other = square(-5, -5, 5);
  parent->addChild(other);
  // The child covers x from 20 to 50 after its scale of 3, the other square -5 to 0, so the union
  // is 55 wide; vertically -5 to 10 gives 15.
  expectRect(parent->getBounds(parent.get()), -5, -5, 55, 15);
  EXPECT_NEAR(parent->width(), 55, 1e-6);
  EXPECT_NEAR(child->width(), 30, 1e-6);

  parent->setX(100);
  // Moving the parent does not change bounds asked for in the parent's own space; in the child's
  // own space even the child's scale drops out.
  expectRect(child->getBounds(parent.get()), 20, 0, 30, 10);
  expectRect(child->getBounds(child.get()), 0, 0, 10, 10);

  child->setWidth(60);
  // Width is set through the scale: 60 over a content width of 10 gives 6.
  EXPECT_NEAR(child->scaleX(), 6, 1e-9);
  auto empty = std::make_shared<Sprite>();
  empty->setX(7);
  parent->addChild(empty);
  // An object without content still has a place: a rectangle of no size at its position.
  expectRect(empty->getBounds(parent.get()), 7, 0, 0, 0);
}

TEST(Geometry, GraphicsBoundsIncludeLines) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(4, 0);
  s->graphics().moveTo(10, 10);
  s->graphics().lineTo(50, 10);
  auto b = s->getBounds(s.get());
  EXPECT_LE(b.x, 8);
  EXPECT_GE(b.right(), 52);
  EXPECT_LE(b.y, 8);
  EXPECT_GE(b.bottom(), 12);
  s->graphics().clear();
  EXPECT_FALSE(s->contentBounds());
}

TEST(Geometry, TransformMatrixKeepsSkewUntilAComponentChanges) {
  auto s = std::make_shared<Sprite>();
  geom::Matrix skew{1, 0, 0.5, 1, 3, 4};
  s->setTransformMatrix(skew);
  EXPECT_EQ(s->transformMatrix(), skew);
  EXPECT_DOUBLE_EQ(s->x(), 3);
  geom::Matrix turned;
  // One negative scale mirrors the object, so the scales and rotation derived from the matrix have
  // to preserve the flip when it is composed again.
  turned.createBox(2, -1, 0.3, 5, 6);
  s->setTransformMatrix(turned);
  s->setX(5);  // recomposed from the derived components: the same matrix
  for (double geom::Matrix::*f : {&geom::Matrix::a, &geom::Matrix::b, &geom::Matrix::c,
                                  &geom::Matrix::d, &geom::Matrix::tx, &geom::Matrix::ty})
    EXPECT_NEAR(s->transformMatrix().*f, turned.*f, 1e-9);
}

TEST(HitTest, ShapeFlagTestsThePixels) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto c = circle(50);
  c->setX(100);
  c->setY(100);
  stage->addChild(c);
  // The corner of the bounding box is outside the circle.
  EXPECT_TRUE(c->hitTestPoint(55, 55, false));
  // (55, 55) is about 64 from the centre at (100, 100), beyond the radius of 50, yet inside the
  // box that starts at 50.
  EXPECT_FALSE(c->hitTestPoint(55, 55, true));
  EXPECT_TRUE(c->hitTestPoint(100, 100, true));
  EXPECT_TRUE(c->hitTestPoint(145, 100, true));
  EXPECT_FALSE(c->hitTestPoint(160, 100, true));
  c->setScaleX(2);  // the same alpha copy serves the scaled object
  // Doubled in width the circle reaches x = 200, and 190 maps back to 45 in its own space.
  EXPECT_TRUE(c->hitTestPoint(190, 100, true));
  c->setVisible(false);
  EXPECT_FALSE(c->hitTestPoint(100, 100, true));
}

// A drawn fill is hit by its geometry whatever its alpha, as on the platform the content was
// made for: an invisible fill is a hit area. Its bounds are its geometry too.
class FillAlphaTest : public ::testing::TestWithParam<double> {};

TEST_P(FillAlphaTest, AFillIsHitByItsGeometry) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto shape = std::make_shared<Shape>();
  auto sprite = std::make_shared<Sprite>();
  // Both kinds of object get the same rectangle, so the shape and the sprite must answer alike.
  for (Graphics* graphics : {&shape->graphics(), &sprite->graphics()}) {
    graphics->beginFill(0x00FF00, GetParam());
    graphics->drawRect(10, 10, 40, 30);
    graphics->endFill();
  }
  sprite->setX(100);
  stage->addChild(shape);
  stage->addChild(sprite);
  for (const auto& [object, x] : {std::pair<DisplayObject*, double>{shape.get(), 0},
                                  std::pair<DisplayObject*, double>{sprite.get(), 100}}) {
    SCOPED_TRACE(x == 0 ? "shape" : "sprite");
    ASSERT_TRUE(object->contentBounds().has_value());
    expectRect(*object->contentBounds(), 10, 10, 40, 30);
    EXPECT_TRUE(object->hitTestPoint(x + 12, 12, true));
    EXPECT_TRUE(object->hitTestPoint(x + 48, 38, true));
    EXPECT_FALSE(object->hitTestPoint(x + 8, 12, true));
    EXPECT_FALSE(object->hitTestPoint(x + 30, 42, true));
  }
  // Less the sprite's offset of 100 this is (12, 12), inside the fill, and it must take the
  // pointer even at alpha 0.
  EXPECT_EQ(stage->inputTargetAt({112, 12}), sprite) << "the pointer is taken";
}

// Covers an invisible fill and one of about a single step in 8 bits: 0.004 x 255 is 1.02.
INSTANTIATE_TEST_SUITE_P(Alphas, FillAlphaTest, ::testing::Values(0.0, 0.004, 0.5, 1.0));

TEST(HitTest, MaskLimitsTheShape) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto picture = square(0, 0, 100);
  // The mask is never added to the stage and limits the picture all the same.
  auto mask = square(0, 0, 50);
  stage->addChild(picture);
  picture->setMask(mask);
  EXPECT_TRUE(picture->hitTestPoint(25, 25, true));
  EXPECT_FALSE(picture->hitTestPoint(75, 75, true));
}

TEST(HitTest, MasksThatReachBackToTheMaskedObjectAreRefusedOrEnd) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto holder = std::make_shared<Sprite>();
  auto inner = square(0, 0, 50);
  holder->addChild(inner);
  stage->addChild(holder);
  inner->setMask(holder);  // an ancestor
  EXPECT_EQ(inner->mask(), nullptr);
  inner->setMask(inner);
  EXPECT_EQ(inner->mask(), nullptr);
  auto a = square(0, 0, 50), b = square(0, 0, 50);
  stage->addChild(a);
  stage->addChild(b);
  a->setMask(b);
  b->setMask(a);  // a ring
  // The second call would close the ring, so that one is refused.
  EXPECT_EQ(b->mask(), nullptr);

  // Placed inside its mask after the mask was set: the mask goes, and nothing
  // owns itself.
  auto box = std::make_shared<Sprite>();
  auto content = square(0, 0, 50);
  stage->addChild(box);
  content->setMask(box);
  box->addChild(content);
  EXPECT_EQ(content->mask(), nullptr);
  // If content kept box as its mask while box kept content as its child, each would hold the other
  // and the weak pointer would not expire.
  std::weak_ptr<Sprite> watch = box;
  stage->removeChild(box.get());
  box.reset();
  content.reset();
  EXPECT_TRUE(watch.expired());

  // A subtree holding the masked object placed under the mask: the tests end.
  auto outer = std::make_shared<Sprite>();
  auto middle = std::make_shared<Sprite>();
  auto deep = square(0, 0, 50);
  middle->addChild(deep);
  stage->addChild(outer);
  deep->setMask(outer);
  outer->addChild(middle);
  EXPECT_FALSE(deep->hitTestPoint(10, 10, true));
  deep->setX(1);  // revision stamping through the loop ends too
  // The newest change has to be stamped all the way up to the stage, although the way up can pass
  // through the mask as well.
  EXPECT_EQ(stage->treeRevision(), deep->revision());
  // Clears the mask so that no reference from deep back to its ancestor outer outlives the test.
  deep->setMask(nullptr);
}

TEST(HitTest, AlphaCopyIsCachedPerContentVersion) {
  auto s = square(0, 0, 10);
  auto first = s->currentHitMask();
  EXPECT_EQ(s->currentHitMask(), first);
  s->graphics().beginFill(0);
  s->graphics().drawRect(20, 0, 10, 10);
  // Drawing more makes a new content version and so a new mask; the points below lie in the second
  // square and in the gap between the two.
  EXPECT_NE(s->currentHitMask(), first);
  EXPECT_TRUE(s->hitContent({25, 5}));
  EXPECT_FALSE(s->hitContent({15, 5}));
}

// A leaf whose instances share one drawing, as pictures of one symbol do.
struct SharedArt : DisplayObject {
  std::shared_ptr<const Shape> art;
  // Counts the calls of hitMask, which is const, hence mutable.
  mutable int built = 0;
  void paintContent(cairo_t* cr) const override { art->paintContent(cr); }
  std::optional<geom::Rectangle> contentBounds() const override { return art->contentBounds(); }
  std::shared_ptr<const HitMask> hitMask() const override {
    ++built;
    return HitMask::shared(art, "whole", *this);
  }
};

TEST(HitTest, InstancesOfSharedContentShareOneAlphaCopy) {
  std::shared_ptr<const Shape> art = circle(10);
  auto first = std::make_shared<SharedArt>();
  auto second = std::make_shared<SharedArt>();
  first->art = second->art = art;
  EXPECT_TRUE(first->hitContent({0, 0}));
  // (9, 9) is about 12.7 from the centre, outside the radius of 10 but inside the box.
  EXPECT_FALSE(second->hitContent({9, 9}));
  EXPECT_TRUE(first->hitContent({1, 1}));
  EXPECT_EQ(first->built, 1);  // kept by the instance between tests
  EXPECT_EQ(first->currentHitMask(), second->currentHitMask());
  std::shared_ptr<const Shape> other = circle(10);
  // The shared mask is found by both the drawing and the name: an equal circle in another object,
  // or another name for the same one, gets its own.
  EXPECT_NE(HitMask::shared(other, "whole", *first), first->currentHitMask());
  EXPECT_NE(HitMask::shared(art, "part", *first), first->currentHitMask());
}

TEST(HitTest, HitTestObjectUsesStageBounds) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto a = square(0, 0, 10), b = square(0, 0, 10);
  stage->addChild(a);
  stage->addChild(b);
  b->setX(5);
  EXPECT_TRUE(a->hitTestObject(*b));
  b->setX(10);
  // The squares now only touch at x = 10, which does not count as a hit.
  EXPECT_FALSE(a->hitTestObject(*b));
}

// Stage, a button (sprite with a circle) and an overlay sprite above it.
struct InputScene : ::testing::Test {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
  std::shared_ptr<Sprite> button = std::make_shared<Sprite>();
  std::shared_ptr<Shape> art = circle(20);
  std::shared_ptr<Sprite> overlay = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> icon = std::make_shared<Sprite>();
  void SetUp() override {
    button->addChild(art);
    button->setX(100);
    button->setY(100);
    stage->addChild(button);
    // The overlay covers the whole stage and lies above the button, so it takes each point until a
    // test turns part of it off.
    overlay->graphics().beginFill(0, 0.5);
    overlay->graphics().drawRect(0, 0, 400, 300);
    icon->graphics().beginFill(0);
    icon->graphics().drawRect(300, 0, 20, 20);
    overlay->addChild(icon);
    stage->addChild(overlay);
  }
  // The raw pointer stays valid because the fixture's members own the objects it is compared with.
  InteractiveObject* at(double x, double y) { return stage->inputTargetAt({x, y}).get(); }
};

TEST_F(InputScene, TopmostTakesInput) { EXPECT_EQ(at(100, 100), overlay.get()); }

TEST_F(InputScene, DisabledObjectsLetInputThrough) {
  overlay->setMouseEnabled(false);
  EXPECT_EQ(at(100, 100), button.get());  // the shape gives its input to its container
  EXPECT_EQ(at(310, 10), icon.get());     // children of a disabled container still take it
  EXPECT_EQ(at(85, 85), nullptr);         // transparent corner of the circle
  overlay->setMouseChildren(false);
  // Neither the container nor its children take input now, and no button lies below this point.
  EXPECT_EQ(at(310, 10), nullptr);
}

TEST_F(InputScene, MouseChildrenOffGivesInputToTheContainer) {
  overlay->setMouseChildren(false);
  EXPECT_EQ(at(310, 10), overlay.get());
}

TEST_F(InputScene, HiddenObjectsAndMasksTakeNoInput) {
  overlay->setVisible(false);
  EXPECT_EQ(at(100, 100), button.get());
  button->setVisible(false);
  EXPECT_EQ(at(100, 100), nullptr);
  button->setVisible(true);
  auto mask = square(0, 0, 400);
  stage->addChild(mask);
  button->setMask(mask);
  EXPECT_EQ(at(100, 100), button.get());  // the mask itself is not a target
  mask->setX(200);
  // The mask now starts at x = 200, so the button is still visible but cut away at this point.
  EXPECT_EQ(at(100, 100), nullptr);  // outside the mask
}

}  // namespace
}  // namespace runtime::display

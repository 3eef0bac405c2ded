/*
 * Checks that a Renderer, which carries pictures over from frame to frame, still puts the right
 * pixels on the target. A test builds a scene, calls frame(), changes something and calls frame()
 * again; it then compares pixels, the returned dirty region and the statistics, which tell whether
 * old pictures were reused or new ones rasterised. Stage, target and renderer live through the
 * whole test, so each frame builds on the one before and the order of steps matters. The last
 * tests compare whole images byte by byte with those of a fresh renderer or of earlier frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "DisplayFixtures.h"
#include "runtime/display/DisplayPainter.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace runtime::display {
namespace {

using testing::alphaOf;
using testing::box;
using testing::distance;

// Pixels as pixel32 returns them, with alpha in the top byte; box and beginFill take the colour
// without it.
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t BLUE = 0xFF0000FF;

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : stage(std::make_shared<Stage>(100, 80)), target(100, 80) {}

  // The statistics read after this call cover this frame alone: an unchanged frame brings them
  // back to 0.
  const render::DirtyRegion& frame() { return renderer.render(*stage, target); }
  std::uint32_t at(int x, int y) const { return target.pixel32(x, y); }

  std::shared_ptr<Stage> stage;
  render::Image target;
  Renderer renderer;
};

TEST_F(RendererTest, DrawsTheStageOverItsBackground) {
  stage->addChild(box(10, 10, 20, 20, 0xFF0000));
  auto sprite = std::make_shared<Sprite>();
  sprite->setX(50);
  sprite->setAlpha(0.5);
  sprite->addChild(box(0, 0, 10, 10, 0x0000FF));
  stage->addChild(sprite);
  frame();
  EXPECT_EQ(at(15, 15), RED);
  EXPECT_EQ(at(5, 5), WHITE);
  // The sprite's alpha reaches its child: blue at half strength over white leaves red and green at
  // about 0x80 and blue at FF.
  EXPECT_LE(distance(at(55, 5), 0xFF8080FF), 2) << "half alpha over white";
  // Only the two boxes count; the sprite draws nothing itself.
  EXPECT_EQ(renderer.statistics().drawn, 2);

  // The stage has not changed here, so the new background alone must cause the repaint.
  renderer.setBackground(0x000000);
  frame();
  EXPECT_EQ(at(5, 5), 0xFF000000u);
}

TEST_F(RendererTest, AnUnchangedFrameDoesNothing) {
  stage->addChild(box(10, 10, 20, 20, 0xFF0000));
  EXPECT_FALSE(frame().isEmpty());
  EXPECT_TRUE(frame().isEmpty());
  EXPECT_EQ(renderer.statistics().composed, 0);
  EXPECT_EQ(renderer.statistics().rasterised, 0);
}

TEST_F(RendererTest, MovingRedrawsOnlyTheOldAndNewPlaceWithoutRasterising) {
  auto mover = box(10, 10, 10, 10, 0xFF0000);
  stage->addChild(box(60, 50, 20, 20, 0x0000FF));
  stage->addChild(mover);
  frame();
  // The box is placed by its x and drawn from its own origin, so this moves it from 10..20 to
  // 30..40. The old place must be dirty too, or the red would remain there.
  mover->setX(30);
  const render::DirtyRegion& dirty = frame();
  EXPECT_EQ(renderer.statistics().rasterised, 0);
  EXPECT_TRUE(dirty.intersects({10, 10, 10, 10}));
  EXPECT_TRUE(dirty.intersects({30, 10, 10, 10}));
  EXPECT_FALSE(dirty.intersects({60, 50, 20, 20}));
  EXPECT_EQ(at(15, 15), WHITE);
  EXPECT_EQ(at(35, 15), RED);
  EXPECT_EQ(at(65, 55), BLUE);

  mover->setX(30.4);  // whole-pixel offsets: no visible change
  frame();
  EXPECT_EQ(at(30, 15), RED);
  EXPECT_EQ(at(40, 15), WHITE);
}

TEST_F(RendererTest, RasterisesAgainOnlyForScaleRotationOrContent) {
  auto shape = box(10, 10, 10, 10, 0xFF0000);
  stage->addChild(shape);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  shape->setScaleX(2);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  // Twice as wide, the box runs from x = 10 to 30.
  EXPECT_EQ(at(28, 15), RED);
  shape->setRotation(90);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(at(5, 25), RED) << "rotated about its origin: x from 0 to 10, y from 10 to 30";
  // Redrawn at the same size and under the same transform, so only the changed content can call
  // for the new picture.
  shape->graphics().clear();
  shape->graphics().beginFill(0x0000FF);
  shape->graphics().drawRect(0, 0, 10, 10);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(at(5, 25), BLUE);
  shape->setAlpha(0.5);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 0) << "alpha is applied when composing";
}

TEST_F(RendererTest, ObjectsLargerThanTheWindowArePicturedWhereTheyShow) {
  auto wide = std::make_shared<Shape>();
  wide->graphics().beginFill(0xFF0000);
  wide->graphics().drawRect(0, 0, 1000, 10);
  wide->graphics().beginFill(0x0000FF);
  wide->graphics().drawRect(1000, 0, 1000, 10);
  // The colours meet at 1000, now at x = 50 of a window 100 wide.
  wide->setX(-950);
  stage->addChild(wide);
  frame();
  EXPECT_EQ(at(20, 5), RED);
  EXPECT_EQ(at(60, 5), BLUE);
  // The drawing ends at 2000, which is now at x = 50, so white follows the blue.
  wide->setX(-1950);  // far along: the part now in view was never pictured
  frame();
  EXPECT_EQ(at(20, 5), BLUE);
  EXPECT_EQ(at(60, 5), WHITE);
  wide->setX(-995);
  frame();
  EXPECT_EQ(at(2, 5), RED);
  EXPECT_EQ(at(10, 5), BLUE);
}

TEST_F(RendererTest, BrokenTransformsHarmNothingElse) {
  auto broken = box(10, 10, 10, 10, 0xFF0000);
  // The NaN matrix and the scale of 1e300 give no usable pixel bounds. Both objects come before
  // the good one, so any harm they did to the drawing would show there.
  broken->setTransformMatrix({std::nan(""), 0, 0, 1, 10, 10});
  auto huge = box(0, 0, 10, 10, 0x0000FF);
  huge->setScaleY(1e300);
  auto fine = box(50, 10, 10, 10, 0xFF0000);
  stage->addChild(broken);
  stage->addChild(huge);
  stage->addChild(fine);
  frame();
  EXPECT_EQ(at(15, 15), WHITE);
  EXPECT_EQ(at(55, 15), RED);
}

// Counts the contexts it was asked to paint into that cairo had already put into an error state.
class PaintProbe : public Shape {
 public:
  void paintContent(cairo_t* cr) const override {
    // Cairo puts a context into a lasting error state when it is given a matrix that cannot be
    // inverted, as a zero scale is. Counting such contexts shows whether painting was tried at
    // all.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) ++failedContexts;
    Shape::paintContent(cr);
  }
  mutable int failedContexts = 0;
};

TEST_F(RendererTest, ZeroScalesPaintNothing) {
  GlowFilter glow;
  glow.color = 0x0000FF;
  auto glowing = std::make_shared<PaintProbe>();
  glowing->graphics().beginFill(0xFF0000);
  glowing->graphics().drawRect(0, 0, 20, 20);
  glowing->setFilters({glow});
  glowing->setScaleX(0);
  auto flatParent = std::make_shared<Sprite>();
  // The child's own scale stays 1; it is flat only through its parent, and its picture has to come
  // out empty all the same.
  flatParent->setScaleY(0);
  auto child = std::make_shared<PaintProbe>();
  child->graphics().beginFill(0xFF0000);
  child->graphics().drawRect(0, 0, 20, 20);
  flatParent->addChild(child);
  stage->addChild(glowing);
  stage->addChild(flatParent);
  frame();
  EXPECT_TRUE(DisplayPainter::picture(*child).empty());
  EXPECT_EQ(glowing->failedContexts + child->failedContexts, 0);
  EXPECT_EQ(at(0, 0), WHITE);
}

TEST_F(RendererTest, RemovedHiddenAndFreedObjectsLeaveNoTrace) {
  auto a = box(0, 0, 10, 10, 0xFF0000);
  auto b = box(20, 0, 10, 10, 0xFF0000);
  stage->addChild(a);
  stage->addChild(b);
  stage->addChild(box(40, 0, 10, 10, 0xFF0000));
  frame();
  stage->removeChild(a.get());
  b->setVisible(false);
  // With a gone, b is at index 0 and this box at 1. Removing it frees it before the next frame,
  // which still has to clear its old pixels.
  stage->removeChildAt(1);  // the last box, held by nothing else now
  frame();
  EXPECT_EQ(at(5, 5), WHITE);
  EXPECT_EQ(at(25, 5), WHITE);
  EXPECT_EQ(at(45, 5), WHITE);
}

TEST_F(RendererTest, OrderChangesRedrawTheOverlap) {
  auto red = box(10, 10, 20, 20, 0xFF0000);
  auto blue = box(20, 20, 20, 20, 0x0000FF);
  stage->addChild(red);
  stage->addChild(blue);
  frame();
  EXPECT_EQ(at(25, 25), BLUE);
  // Neither box moves or changes its content; the order alone must make the shared area from 20 to
  // 30 be redrawn.
  stage->swapChildren(red.get(), blue.get());
  frame();
  EXPECT_EQ(at(25, 25), RED);
}

TEST_F(RendererTest, MaskedGroupsAreCachedUntilTheirContentChanges) {
  auto holder = std::make_shared<Sprite>();
  auto art = box(0, 0, 60, 60, 0xFF0000);
  auto mask = box(10, 10, 10, 10, 0x000000);
  holder->addChild(art);
  holder->addChild(mask);
  // Only the part of the art under the mask, 10 to 20 on both axes, stays visible, and the mask
  // itself is no longer drawn.
  art->setMask(mask);
  stage->addChild(holder);
  frame();
  EXPECT_EQ(at(15, 15), RED);
  EXPECT_EQ(at(30, 30), WHITE) << "outside the mask";
  EXPECT_EQ(at(5, 5), WHITE);

  holder->setX(20);  // mask and art move together: the cached group moves
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 0);
  holder->setScaleX(1.1);
  holder->setRotation(3);
  frame();
  // With the group scaled and turned, its edges fall between pixels. These positions all round to
  // 20, and none of them may cost a new picture.
  for (double x : {20.1, 20.2, 20.3, 19.7}) {
    holder->setX(x);
    frame();
    EXPECT_EQ(renderer.statistics().rasterised, 0) << x;
  }
  holder->setX(20);
  holder->setScaleX(1);
  holder->setRotation(0);
  frame();
  EXPECT_EQ(at(35, 15), RED);
  EXPECT_EQ(at(15, 15), WHITE);

  // The mask moves against the art, so the cached group is stale. Inside the holder at 20 the
  // revealed strip is now 50 to 60.
  mask->setX(30);  // the revealed part changes
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(at(55, 15), RED);
  EXPECT_EQ(at(35, 15), WHITE);

  art->setMask(nullptr);
  frame();
  EXPECT_EQ(at(45, 45), RED);
  EXPECT_EQ(at(55, 15), 0xFF000000u) << "the former mask shows again";
}

TEST_F(RendererTest, BitmapCachedContainersArePicturedWhole) {
  auto holder = std::make_shared<Sprite>();
  auto a = box(0, 0, 10, 10, 0xFF0000);
  holder->addChild(a);
  holder->addChild(box(20, 0, 10, 10, 0x0000FF));
  holder->setCacheAsBitmap(true);
  stage->addChild(holder);
  frame();
  // The container counts as one drawn object although it holds two boxes.
  EXPECT_EQ(renderer.statistics().drawn, 1);
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  holder->setX(40);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 0);
  EXPECT_EQ(at(45, 5), RED);
  EXPECT_EQ(at(65, 5), BLUE);
  // A change inside the container makes its one picture stale, so the whole of it is rasterised
  // again.
  a->setY(20);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(at(45, 5), WHITE);
  EXPECT_EQ(at(45, 25), RED);
}

TEST_F(RendererTest, GlowingObjectsShowTheirGlowAndCacheIt) {
  auto shape = box(40, 30, 20, 20, 0xFFFFFF);
  GlowFilter glow;
  glow.color = 0x0000FF;
  glow.strength = 4;
  shape->setFilters({glow});
  stage->addChild(shape);
  renderer.setBackground(0x000000);
  frame();
  // Two pixels left of the box, whose edge is at 40: blue has to be strong and red absent, so the
  // light comes from the glow and not from the white box.
  const std::uint32_t outside = at(38, 40);
  EXPECT_GT(outside & 0xFF, 0x80u) << std::hex << outside;
  EXPECT_EQ((outside >> 16) & 0xFF, 0u);
  EXPECT_EQ(at(50, 40), WHITE);
  EXPECT_EQ(at(20, 40), 0xFF000000u);

  shape->setY(31);
  frame();
  // The glow is part of the kept picture, so moving the object does not compute it again.
  EXPECT_EQ(renderer.statistics().rasterised, 0);
  shape->setFilters({});
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(at(38, 40), 0xFF000000u);
}

TEST_F(RendererTest, DrawsAtTheWindowScaleWithCrispEdges) {
  stage->addChild(box(10, 10, 10, 10, 0xFF0000));
  // The stage of 100 x 80 fills a window twice as large, so the box covers 20 to 40. The pixels at
  // 19 and 40 must be pure white, with no blended edge.
  stage->setWindowSize(200, 160);
  render::Image big(200, 160);
  renderer.render(*stage, big);
  EXPECT_EQ(big.pixel32(20, 20), RED);
  EXPECT_EQ(big.pixel32(39, 39), RED);
  EXPECT_EQ(big.pixel32(40, 40), WHITE);
  EXPECT_EQ(big.pixel32(19, 19), WHITE);
}

TEST_F(RendererTest, MatchesDirectPaintingAndTakesPictures) {
  // Scale, rotation, alpha, a mask and a glow appear together, so that the frame and the direct
  // painting are compared over all of them.
  auto sprite = std::make_shared<Sprite>();
  sprite->setX(5);
  sprite->setY(7);
  sprite->setScaleX(1.5);
  sprite->addChild(box(0, 0, 20, 10, 0x00FF00));
  auto rotated = box(10, 20, 16, 8, 0xFF00FF);
  rotated->setRotation(30);
  rotated->setAlpha(0.7);
  sprite->addChild(rotated);
  auto masked = box(40, 0, 20, 40, 0x0000FF);
  auto mask = box(45, 10, 30, 10, 0);
  sprite->addChild(masked);
  sprite->addChild(mask);
  masked->setMask(mask);
  auto glowing = box(70, 50, 12, 12, 0xFFFF00);
  GlowFilter glow;
  glow.color = 0xAA126D;
  glow.quality = 3;
  glowing->setFilters({glow});
  stage->addChild(sprite);
  stage->addChild(glowing);
  frame();

  // A picture right after a frame is that frame; after a change it is painted directly.
  const render::Image same = renderer.picture(*stage);
  glowing->setVisible(false);  // a change that leaves the screen as it was
  glowing->setVisible(true);
  const render::Image direct = renderer.picture(*stage);
  int worstSame = 0, worstDirect = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      worstSame = std::max(worstSame, distance(at(x, y), same.pixel32(x, y)));
      worstDirect = std::max(worstDirect, distance(at(x, y), direct.pixel32(x, y)));
    }
  }
  EXPECT_EQ(worstSame, 0);
  // Direct painting rounds in other places than composing kept pictures does, so a difference of
  // two is accepted here, while the copied frame must match exactly.
  EXPECT_LE(worstDirect, 2);

  const render::Image picture = DisplayPainter::picture(*rotated);
  // Turned by 30 degrees the box spans 16 cos 30 + 8 sin 30, about 17.9, even before its parent's
  // scale.
  EXPECT_GT(picture.width(), 16);
  EXPECT_GT(alphaOf(picture.pixel32(picture.width() / 2, picture.height() / 2)), 0u);
  EXPECT_TRUE(DisplayPainter::picture(*box(0, 0, 0, 0, 0)).empty());
}

bool sameBytes(const render::Image& a, const render::Image& b) {
  // The sizes are compared first, because memcmp reads a's stride times its height from both
  // images. This relies on equal widths having equal strides and on the rows lying in one block;
  // padding bytes count as well.
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.row(0), b.row(0), a.stride() * a.height()) == 0;
}

// The same bytes as a renderer that never saw the earlier frames.
bool sameAsFresh(const Stage& stage, const render::Image& target) {
  render::Image fresh(target.width(), target.height());
  Renderer().render(stage, fresh);
  return sameBytes(fresh, target);
}

TEST_F(RendererTest, ScalingArtIsPaintedFromAKeptPictureAndRasterisedAtRest) {
  auto shape = std::make_shared<Shape>();  // round: its edges show how it was scaled
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawCircle(10, 10, 10);
  shape->setX(20);
  shape->setY(20);
  stage->addChild(shape);
  frame();
  struct Step {
    double scale;
    int rasterised, scaled;
  };
  // Growing: one picture made ahead serves the steps up to twice its first scale; shrinking
  // is painted from it too; the same scale twice is at rest and rasterised as it is.
  const Step steps[] = {{1.2, 1, 1}, {1.5, 0, 1}, {2.2, 0, 1}, {1.8, 0, 1},
                        {1.8, 1, 0}, {1.8, 0, 0}, {1.6, 0, 1}, {0.85, 1, 0}};
  for (const Step& step : steps) {
    shape->setScaleX(step.scale);
    shape->setScaleY(step.scale);
    frame();
    EXPECT_EQ(renderer.statistics().rasterised, step.rasterised) << step.scale;
    EXPECT_EQ(renderer.statistics().scaled, step.scaled) << step.scale;
    // The centre of the circle, 10 in its own space: at scale 1.5 it is at 35, and the point
    // tested below for white is at 52, two past the right edge at 50.
    const int middle = 20 + static_cast<int>(10 * step.scale);
    EXPECT_EQ(at(middle, middle), RED) << step.scale;
    EXPECT_EQ(at(22 + static_cast<int>(20 * step.scale), 30), WHITE) << step.scale;
    // This works both ways: a frame at an exact scale equals a fresh one byte for byte, and a
    // frame painted from a scaled picture must differ from it at the round edges.
    EXPECT_EQ(sameAsFresh(*stage, target), step.scaled == 0) << step.scale;
    // A picture of the screen is never made from scaled pictures.
    EXPECT_TRUE(sameBytes(renderer.picture(*stage), Renderer().picture(*stage))) << step.scale;
  }

  shape->graphics().clear();  // content that changes while it scales is rasterised anew
  shape->graphics().beginFill(0x0000FF);
  shape->graphics().drawCircle(10, 10, 10);
  shape->setScaleX(0.9);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(renderer.statistics().scaled, 0);
  EXPECT_EQ(at(28, 28), BLUE);
}

TEST_F(RendererTest, TurnsThatComeBackTakeTheirEarlierPictures) {
  auto shape = box(30, 20, 20, 10, 0xFF0000);
  stage->addChild(shape);
  const double angles[] = {0, 3, 6, 3};
  std::vector<render::Image> first;
  for (double angle : angles) {
    shape->setRotation(angle);
    frame();
    // The target is painted over by the next frame, so each result is kept as a copy.
    first.push_back(target.copy());
  }
  for (int loop = 0; loop < 2; ++loop) {
    for (std::size_t i = 0; i < std::size(angles); ++i) {
      shape->setRotation(angles[i]);
      frame();
      // Each of the three different angles was pictured in the first round, so all those pictures
      // must be kept at once for the repeats to cost nothing.
      EXPECT_EQ(renderer.statistics().rasterised, 0) << angles[i];
      EXPECT_TRUE(sameBytes(target, first[i])) << angles[i];
    }
  }
  // New content: the earlier pictures show what it was.
  shape->graphics().clear();
  shape->graphics().beginFill(0x0000FF);
  shape->graphics().drawRect(0, 0, 20, 10);
  shape->setRotation(3);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  // Angle 0 was pictured before the change too, so its old red picture must be dropped as well as
  // the one at 3.
  shape->setRotation(0);
  frame();
  EXPECT_EQ(renderer.statistics().rasterised, 1);
  EXPECT_EQ(at(35, 25), BLUE);
}

}  // namespace
}  // namespace runtime::display

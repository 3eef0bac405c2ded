/*
 * Exercises SvgArt, a display object that shows one element of a parsed SVG document picked by its
 * id. The tests parse inline markup, wrap an element and compare bounds, rendered pixels or hit
 * results with the coordinates written in that markup. Where hits are tested, the object is placed
 * on a Stage first, and the last argument of hitTestPoint chooses between the visible shape (true)
 * and the plain bounds (false).
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "DisplayFixtures.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SvgArt.h"

namespace runtime::display {
namespace {

// The dot covers 20 to 40 on both axes; the bar covers 50 to 90 across and 60 to 70 down.
const char* ART = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <circle id="dot" cx="30" cy="30" r="10" fill="#ff0000"/>
  <rect id="bar" x="50" y="60" width="40" height="10" fill="#0000ff"/>
</svg>)svg";

TEST(SvgArtTest, ShowsOneElementAtItsDocumentPlace) {
  auto document = testing::svg(ART);
  auto dot = std::make_shared<SvgArt>(document, "dot");
  ASSERT_TRUE(dot->contentBounds().has_value());
  // Left edge is cx 30 minus r 10, and the width is twice the radius.
  EXPECT_DOUBLE_EQ(dot->contentBounds()->x, 20);
  EXPECT_DOUBLE_EQ(dot->width(), 20);
  EXPECT_THROW(SvgArt(document, "nothing"), std::invalid_argument);
  EXPECT_THROW(SvgArt(nullptr), std::invalid_argument);

  Stage stage(100, 100);
  dot->setX(10);
  stage.addChild(dot);
  render::Image frame(100, 100);
  Renderer renderer;
  renderer.render(stage, frame);
  // The object's x adds to the element's place in the document, so the centre moves from 30 to 40.
  EXPECT_EQ(frame.pixel32(40, 30), 0xFFFF0000u);
  EXPECT_EQ(frame.pixel32(75, 65), 0xFFFFFFFFu) << "the bar is another element";
}

TEST(SvgArtTest, InstancesShareOneHitMaskAndHitByShape) {
  auto document = testing::svg(ART);
  auto stage = std::make_shared<Stage>(100, 100);
  auto a = std::make_shared<SvgArt>(document, "dot");
  auto b = std::make_shared<SvgArt>(document, "dot");
  auto bar = std::make_shared<SvgArt>(document, "bar");
  stage->addChild(a);
  EXPECT_EQ(a->hitMask(), b->hitMask());
  EXPECT_NE(a->hitMask(), bar->hitMask());
  EXPECT_TRUE(a->hitTestPoint(30, 30, true));
  // The point is 9 off the centre on both axes, a distance of about 12.7 against a radius of 10.
  EXPECT_FALSE(a->hitTestPoint(21, 21, true)) << "inside the bounds, outside the circle";
  EXPECT_TRUE(a->hitTestPoint(21, 21, false));
}

// Unlike drawn shapes, art is hit where it shows: a transparent pad inside it takes nothing.
TEST(SvgArtTest, ArtIsHitByItsVisiblePixelsOnly) {
  auto document = testing::svg(R"svg(<svg xmlns="http://www.w3.org/2000/svg"
      width="100" height="100">
    <g id="padded"><rect x="0" y="0" width="100" height="100" fill="#000" fill-opacity="0"/>
      <circle cx="50" cy="50" r="10" fill="#ff0000"/></g>
  </svg>)svg");
  auto stage = std::make_shared<Stage>(100, 100);
  auto art = std::make_shared<SvgArt>(document, "padded");
  stage->addChild(art);
  EXPECT_TRUE(art->hitTestPoint(50, 50, true));
  EXPECT_FALSE(art->hitTestPoint(10, 10, true));
}

// The mask of a small element is drawn at a large scale; librsvg would size the offscreen of a
// translucent one by the whole document under it, past what cairo can allocate.
TEST(SvgArtTest, SmallTranslucentArtOfALargeDocumentHitsByShape) {
  auto document = testing::svg(R"svg(<svg xmlns="http://www.w3.org/2000/svg"
      width="800" height="600">
    <circle id="dot" cx="60" cy="60" r="2" fill="#ff0000" opacity="0.5"/>
  </svg>)svg");
  auto stage = std::make_shared<Stage>(100, 100);
  auto dot = std::make_shared<SvgArt>(document, "dot");
  stage->addChild(dot);
  EXPECT_TRUE(dot->hitTestPoint(60, 60, true));
  EXPECT_TRUE(dot->hitTestPoint(61.5, 60, true)) << "inside the circle";
  // Here the offset is 1.9 on both axes, about 2.7 from the centre, while the radius is 2.
  EXPECT_FALSE(dot->hitTestPoint(58.1, 58.1, true)) << "inside the bounds, outside the circle";
}

}  // namespace
}  // namespace runtime::display

/*
 * Checks the arithmetic that fits a screen of fixed shape into a window, maps window pixels back
 * to screen points, and shrinks a size to fit within a limit.
 */
#include <gtest/gtest.h>

#include "runtime/system/Letterbox.h"

namespace runtime::system {
namespace {

TEST(LetterboxTest, TheScreenTakesTheLargestAreaOfItsShapeCentredInAnyWindow) {
  struct Case {
    ScreenSize screen, window;
    render::PixelRect area;
  };
  // The tighter side sets the scale. For 800 x 600 in 1920 x 1080 that is 1080 / 600 = 1.8, so the
  // area is 1440 wide and starts at (1920 - 1440) / 2 = 240. Half pixels in the offset are
  // dropped: (1100 - 225) / 2 = 437.5 becomes 437.
  const Case cases[] = {
      {{800, 600}, {800, 600}, {0, 0, 800, 600}},
      {{800, 600}, {1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
      {{800, 600}, {300, 1100}, {0, 437, 300, 225}},     // bars above and below
      {{800, 600}, {400, 300}, {0, 0, 400, 300}},
      {{720, 1280}, {1280, 720}, {437, 0, 405, 720}},
      {{2048, 1536}, {1024, 768}, {0, 0, 1024, 768}},
      {{800, 600}, {0, 0}, {0, 0, 1, 1}},  // a window with no area yet
  };
  for (const Case& c : cases) {
    const Letterbox box(c.screen, c.window);
    EXPECT_EQ(box.area().x, c.area.x) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(box.area().y, c.area.y) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(box.area().width, c.area.width) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(box.area().height, c.area.height) << c.window.width << "x" << c.window.height;
  }
}

TEST(LetterboxTest, WindowPixelsMapToScreenPointsAndBarsLieOutside) {
  const Letterbox box({800, 600}, {1920, 1080});
  const geom::Point corner = box.toScreen({240, 0});
  EXPECT_DOUBLE_EQ(corner.x, 0);
  EXPECT_DOUBLE_EQ(corner.y, 0);
  // The bar is taken off before scaling: (960 - 240) / 1.8 = 400 and 540 / 1.8 = 300.
  const geom::Point centre = box.toScreen({960, 540});
  EXPECT_DOUBLE_EQ(centre.x, 400);
  EXPECT_DOUBLE_EQ(centre.y, 300);
  // Points on the bars are not clamped, so callers can tell them by coordinates outside the
  // screen.
  EXPECT_LT(box.toScreen({100, 540}).x, 0);
  EXPECT_GT(box.toScreen({1800, 540}).x, 800);
}

TEST(LetterboxTest, FittedShrinksALargerSizeKeepingItsShapeAndLeavesASmallerOne) {
  EXPECT_EQ(Letterbox::fitted({2048, 1536}, {1728, 1080}), (ScreenSize{1440, 1080}));
  // 720 x 1080 / 1280 is 607.5, and the size is rounded up to 608.
  EXPECT_EQ(Letterbox::fitted({720, 1280}, {1728, 1080}), (ScreenSize{608, 1080}));
  EXPECT_EQ(Letterbox::fitted({800, 600}, {1728, 1080}), (ScreenSize{800, 600}));
}

}  // namespace
}  // namespace runtime::system

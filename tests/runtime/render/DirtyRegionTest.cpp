/*
 * Checks how changed areas are collected, merged and used to limit drawing. DirtyRegion may cover
 * more than was added but must not lose an added area, and its clip keeps cairo from painting
 * elsewhere. PixelRect::covering turns fractional rectangles into whole pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/render/DirtyRegion.h"
#include "runtime/render/Image.h"

namespace runtime::render {
namespace {

TEST(DirtyRegionTest, MergesNeighboursAndKeepsDistantRectsApart) {
  DirtyRegion region;
  region.add({0, 0, 10, 10});
  region.add({5, 5, 10, 10});
  // An empty rectangle must neither add an entry nor stretch the bounds.
  region.add({});
  ASSERT_EQ(region.rects().size(), 1u);
  EXPECT_EQ(region.rects()[0], (PixelRect{0, 0, 15, 15}));
  region.add({500, 400, 10, 10});
  EXPECT_EQ(region.rects().size(), 2u);
  EXPECT_TRUE(region.intersects({505, 405, 1, 1}));
  EXPECT_FALSE(region.intersects({200, 200, 50, 50}));
  EXPECT_EQ(region.bounds(), (PixelRect{0, 0, 510, 410}));
}

TEST(DirtyRegionTest, ManyRectsCollapseIntoTheirBounds) {
  DirtyRegion region;
  // Eight columns and five rows, 100 pixels apart, so the last rectangle starts at (700, 400).
  for (int i = 0; i < 40; ++i) region.add({(i % 8) * 100, (i / 8) * 100, 4, 4});
  EXPECT_LE(region.rects().size(), DirtyRegion::MAX_RECTS);
  EXPECT_TRUE(region.bounds().contains({700, 400, 4, 4}));
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(region.intersects({(i % 8) * 100, (i / 8) * 100, 4, 4}));
}

TEST(DirtyRegionTest, ClipsToTheFrameAndLimitsDrawing) {
  DirtyRegion region;
  // Reaches from -20 to 10, so clipping leaves 10 by 10 pixels at the corner.
  region.add({-20, -20, 30, 30});
  region.add({90, 90, 50, 50});
  region.clipTo({0, 0, 100, 100});
  ASSERT_EQ(region.rects().size(), 2u);
  EXPECT_EQ(region.bounds(), (PixelRect{0, 0, 100, 100}));

  Image image(100, 100);
  cairo_t* cr = cairo_create(image.surface());
  cairo_scale(cr, 3, 3);  // the clip is in device pixels whatever the transform
  region.clip(cr);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  EXPECT_EQ(image.pixel32(5, 5), 0xFFFF0000u);
  EXPECT_EQ(image.pixel32(95, 95), 0xFFFF0000u);
  EXPECT_EQ(image.pixel32(50, 50), 0u);
  // The right edge is exclusive: columns 0 to 9 are painted and column 10 is not.
  EXPECT_EQ(image.pixel32(10, 5), 0u);
}

TEST(PixelRectTest, CoversFractionalAndHugeRectangles) {
  EXPECT_EQ(PixelRect::covering({0.5, 1.2, 2, 2}), (PixelRect{0, 1, 3, 3}));
  // Edges round outwards: -1.5 goes down to -2 and -0.5 up to 0, giving a width of 2.
  EXPECT_EQ(PixelRect::covering({-1.5, 0, 1, 1}), (PixelRect{-2, 0, 2, 1}));
  EXPECT_TRUE(PixelRect::covering({0, 0, 0, 5}).isEmpty());
  const double nan = std::nan("");
  for (const geom::Rectangle& r : {geom::Rectangle{nan, 0, 1, 1}, geom::Rectangle{0, 0, nan, 1},
                                   geom::Rectangle{0, 0, 1, nan}}) {
    EXPECT_TRUE(PixelRect::covering(r).isEmpty());
  }
  // These edges are far too large for integer pixels, yet the result must still cover a normal
  // frame.
  const PixelRect huge = PixelRect::covering({-1e300, -1e300, 2e300, 2e300});
  EXPECT_FALSE(huge.isEmpty());
  EXPECT_TRUE(huge.contains({0, 0, 800, 600}));
}

}  // namespace
}  // namespace runtime::render

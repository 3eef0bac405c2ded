/*
 * Applies GlowEffect to white squares on a transparent ground and reads single pixels near the
 * edges. apply() changes the image in place, so each variant starts from a new square. Most checks
 * compare or bound values instead of fixing exact alphas, which leaves the blur some freedom.
 */
#include <gtest/gtest.h>

#include "runtime/render/GlowEffect.h"
#include "runtime/render/Image.h"

namespace runtime::render {
namespace {

// A white square of `side` pixels in the middle of a transparent picture with `margin` around.
Image square(int side, int margin) {
  // The margin is added on both sides, so the square covers margin up to margin + side - 1 in each
  // direction.
  Image image(side + 2 * margin, side + 2 * margin);
  cairo_t* cr = cairo_create(image.surface());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, margin, margin, side, side);
  cairo_fill(cr);
  cairo_destroy(cr);
  return image;
}

std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

TEST(GlowEffectTest, OuterGlowSpreadsColourOutsideTheShape) {
  GlowEffect::Params params;
  params.color = 0xFF0000;
  params.blurX = params.blurY = 6;
  params.quality = 2;
  const GlowEffect glow(params);
  EXPECT_EQ(glow.reachX(), 6);  // 3 per pass
  Image image = square(10, glow.reachX() + 2);
  const int edge = glow.reachX() + 2;
  glow.apply(image);

  // Two pixels left of the square and halfway down it, well within the reach of 6.
  const std::uint32_t near = image.pixel32(edge - 2, edge + 5);
  EXPECT_GT(alphaOf(near), 0u);
  EXPECT_EQ(near & 0x00FFFFFF, 0xFF0000u) << "pure glow colour outside";
  EXPECT_EQ(image.pixel32(0, 0), 0u) << "beyond the reach";
  EXPECT_EQ(image.pixel32(edge + 5, edge + 5), 0xFFFFFFFFu) << "the shape stays on top";
}

TEST(GlowEffectTest, MoreStrengthAndPassesWidenTheGlow) {
  // The square spans 20-29; x is how far out the glow is read.
  auto alphaAt = [](int x, double strength, int quality) {
    GlowEffect::Params params;
    params.strength = strength;
    params.quality = quality;
    Image image = square(10, 20);
    GlowEffect(params).apply(image);
    return alphaOf(image.pixel32(x, 25));
  };
  // Pixel 18 lies two pixels outside the edge at 20, inside the reach of 3, so here only the
  // strength differs.
  EXPECT_GT(alphaAt(18, 4, 1), alphaAt(18, 1, 1));
  EXPECT_EQ(alphaAt(16, 1, 1), 0u) << "past the reach of one 6-wide box";
  // Pixel 16 is four pixels out: beyond one pass with its reach of 3, but within the 9 of three
  // passes.
  EXPECT_GT(alphaAt(16, 1, 3), 0u);
}

TEST(GlowEffectTest, InnerGlowStaysInsideTheShape) {
  GlowEffect::Params params;
  params.inner = true;
  params.color = 0x00FF00;
  params.strength = 3;
  // The square covers 4 to 23, so x = 3 is the last column outside and x = 4 the first inside.
  Image image = square(20, 4);
  GlowEffect(params).apply(image);
  EXPECT_EQ(image.pixel32(2, 2), 0u);
  EXPECT_EQ(image.pixel32(3, 14), 0u) << "just outside";
  const std::uint32_t rim = image.pixel32(4, 14);
  EXPECT_EQ(alphaOf(rim), 255u);
  // White adds the same to each channel, so more green than blue can only come from the glow.
  EXPECT_GT((rim >> 8) & 0xFF, rim & 0xFF) << "green tint at the rim";
  EXPECT_EQ(image.pixel32(14, 14), 0xFFFFFFFFu) << "the middle is untouched";
}

TEST(GlowEffectTest, KnockoutLeavesOnlyTheGlow) {
  GlowEffect::Params params;
  params.knockout = true;
  params.color = 0x0000FF;
  Image outer = square(20, 8);
  GlowEffect(params).apply(outer);
  EXPECT_EQ(outer.pixel32(18, 18), 0u) << "the shape is cut out";
  EXPECT_GT(alphaOf(outer.pixel32(6, 18)), 0u);

  // Knockout is still set, so this is an inner glow with the source removed.
  params.inner = true;
  Image inner = square(20, 8);
  GlowEffect(params).apply(inner);
  EXPECT_EQ(inner.pixel32(6, 18), 0u);
  EXPECT_EQ(inner.pixel32(18, 18), 0u) << "no glow deep inside, no source either";
  // Column 8 is the first inside the square. With the white source gone, the pixel has the pure
  // glow colour.
  const std::uint32_t rim = inner.pixel32(8, 18);
  EXPECT_GT(alphaOf(rim), 0u);
  EXPECT_EQ(rim & 0x00FFFFFF, 0x0000FFu);
}

TEST(GlowEffectTest, AlphaScalesTheGlow) {
  auto alphaAt = [](double alpha) {
    GlowEffect::Params params;
    params.alpha = alpha;
    Image image = square(10, 10);
    GlowEffect(params).apply(image);
    return alphaOf(image.pixel32(8, 15));
  };
  // With no alpha there must be no trace of glow, even two pixels from the edge.
  EXPECT_EQ(alphaAt(0), 0u);
  EXPECT_GT(alphaAt(1), alphaAt(0.5));
  EXPECT_GT(alphaAt(0.5), 0u);
}

}  // namespace
}  // namespace runtime::render

/*
 * Checks text measuring, line breaking and drawing by laying out short strings and looking at
 * sizes, line counts and pixels. Helpers build a layout from a string and style, draw it with
 * cairo into an Image and count or locate the inked pixels. Glyph sizes depend on the font in use,
 * so most checks compare one layout with another or use loose bounds rather than exact widths.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/render/Image.h"
#include "runtime/render/TextLayout.h"

namespace runtime::render {
namespace {

TextLayout layoutOf(const std::string& text, TextLayout::Style style = {}) {
  TextLayout layout;
  layout.setStyle(style);
  layout.setText(text);
  return layout;
}

// The cairo context is destroyed before the image is returned, so the pixels are read only once
// drawing has ended.
Image drawn(const TextLayout& layout, int width, int height) {
  Image image(width, height);
  cairo_t* cr = cairo_create(image.surface());
  layout.draw(cr);
  cairo_destroy(cr);
  return image;
}

// A pixel counts as ink when its top byte, the alpha, is above zero, so faint antialiased edges
// count too.
int inkedPixels(const Image& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += (image.pixel32(x, y) >> 24) > 0;
  }
  return count;
}

// Scans column by column, so the first hit is the smallest x on any row; a blank image gives -1.
int leftmostInk(const Image& image) {
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if ((image.pixel32(x, y) >> 24) > 0) return x;
    }
  }
  return -1;
}

TEST(TextLayoutTest, MeasureGrowsWithTextSizeAndLines) {
  const auto shortText = layoutOf("Hi").size();
  EXPECT_GT(shortText.width, 0);
  EXPECT_GT(layoutOf("Hi there").size().width, shortText.width);
  TextLayout::Style big;
  big.size = 24;
  EXPECT_GT(layoutOf("Hi", big).size().height, shortText.height * 1.5);
  TextLayout::Style bold;
  bold.bold = true;
  EXPECT_GT(layoutOf("Hi there", bold).size().width, layoutOf("Hi there").size().width);

  const TextLayout twoLines = layoutOf("one\ntwo");
  ASSERT_EQ(twoLines.lines().size(), 2u);
  EXPECT_GT(twoLines.lines()[1].top, twoLines.lines()[0].top);
  EXPECT_GT(twoLines.size().height, shortText.height * 1.5);
  // Empty text still has one line, not zero.
  EXPECT_EQ(layoutOf("").lines().size(), 1u);
}

TEST(TextLayoutTest, WrapWidthBreaksAtWords) {
  TextLayout layout = layoutOf("the quick brown fox jumps over the lazy dog");
  EXPECT_EQ(layout.lines().size(), 1u);
  layout.setWrapWidth(60);
  EXPECT_GT(layout.lines().size(), 2u);
  EXPECT_LE(layout.size().width, 60);
  layout.setWrapWidth(std::nullopt);
  EXPECT_EQ(layout.lines().size(), 1u);
}

TEST(TextLayoutTest, DrawsInItsColourAndAlignment) {
  TextLayout::Style style;
  style.size = 20;
  style.color = 0xFF0000;
  TextLayout layout = layoutOf("II\nIIIIIIII", style);
  const Image left = drawn(layout, 200, 60);
  // The style colour has no alpha byte, while pixels are ARGB: 0xFF0000 must appear as 0xFFFF0000.
  // Only a fully covered pixel matches exactly, so one is enough.
  bool red = false;
  for (int y = 0; y < 60 && !red; ++y) {
    for (int x = 0; x < 200 && !red; ++x) red = left.pixel32(x, y) == 0xFFFF0000u;
  }
  EXPECT_TRUE(red);

  style.align = TextLayout::Align::RIGHT;
  layout.setStyle(style);
  layout.setWrapWidth(150);
  const Image right = drawn(layout, 200, 60);
  // The longer line sets the leftmost ink in both images. Right-aligned in a width of 150, it
  // starts near 150 minus its own width, so the 40 pixel margin holds only while that line stays
  // below roughly 110.
  EXPECT_GT(leftmostInk(right), leftmostInk(left) + 40);
}

TEST(TextLayoutTest, ChineseTextHasGlyphsAndInk) {
  TextLayout::Style style;
  style.size = 24;
  const TextLayout chinese = layoutOf("芭蕾化妆", style);
  EXPECT_EQ(chinese.missingGlyphs(), 0);
  EXPECT_GT(chinese.size().width, 80);
  EXPECT_GT(inkedPixels(drawn(chinese, 120, 40)), 100);
}

TEST(TextLayoutTest, InvalidUtf8StillShowsTheValidPart) {
  // The bytes FF and FE never occur in UTF-8. The width has only a lower bound, so whatever stands
  // in for them may add to it.
  const TextLayout layout = layoutOf(std::string("ok\xFF\xFE"));
  EXPECT_GT(layout.size().width, layoutOf("ok").size().width - 0.01);
  EXPECT_GT(inkedPixels(drawn(layout, 60, 30)), 0);
}

}  // namespace
}  // namespace runtime::render

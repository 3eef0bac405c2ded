/*
 * Exercises TextField layout and drawing: auto-sizing, wrapping, scrolling by lines, alignment and
 * background. Layout tests read box and line values straight after calling setters; drawing tests
 * paint the field into a transparent bitmap and look for pixels that gained alpha. Glyph sizes
 * depend on the font, so expectations about text are mostly relations and bounds rather than exact
 * sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DisplayFixtures.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/TextField.h"

namespace runtime::display {
namespace {

using testing::alphaOf;

// Counts the pixel rows that hold at least one pixel with alpha; the break makes a row count once
// however much ink it has.
int inkedRows(const BitmapData& picture) {
  int rows = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (alphaOf(picture.getPixel32(x, y)) > 0) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

// The bitmap starts fully transparent, so alpha above zero in the result can only come from the
// field. Fractional box sizes are cut down to whole pixels.
std::shared_ptr<BitmapData> pictureOf(const TextField& field) {
  auto picture = std::make_shared<BitmapData>(static_cast<int>(field.boxWidth()),
                                              static_cast<int>(field.boxHeight()), true, 0);
  picture->draw(field);
  return picture;
}

TEST(TextFieldTest, AutoSizeFollowsTheTextFromItsAnchor) {
  TextField left;
  left.setAutoSize(TextField::AutoSize::LEFT);
  left.setText("Hi");
  const double shortWidth = left.boxWidth();
  left.setText("Hello there");
  EXPECT_GT(left.boxWidth(), shortWidth);
  EXPECT_DOUBLE_EQ(left.boxWidth(), std::ceil(left.textWidth()) + 2 * TextField::GUTTER);
  EXPECT_DOUBLE_EQ(left.x(), 0);

  TextField centre;
  centre.setX(100);
  centre.setWidth(40);
  centre.setAutoSize(TextField::AutoSize::CENTER);
  centre.setText("a much longer text than forty");
  // The middle of the original box is the anchor: 100 + 40 / 2 = 120, and it must stay there while
  // both edges move.
  EXPECT_NEAR(centre.x() + centre.boxWidth() / 2, 120, 0.01);

  TextField right;
  right.setX(100);
  right.setWidth(40);
  right.setAutoSize(TextField::AutoSize::RIGHT);
  right.setText("wide text here");
  // The right edge is the anchor here, 100 + 40 = 140, so growth moves x to the left.
  EXPECT_NEAR(right.x() + right.boxWidth(), 140, 0.01);
}

TEST(TextFieldTest, WordWrapKeepsTheWidthAndAddsLines) {
  TextField field;
  field.setWidth(80);
  field.setWordWrap(true);
  field.setAutoSize(TextField::AutoSize::LEFT);
  field.setText("one two three four five six seven eight nine ten");
  // With wrapping on, auto-size leaves the set width alone and lets the height follow the lines.
  EXPECT_DOUBLE_EQ(field.boxWidth(), 80);
  EXPECT_GT(field.numLines(), 3);
  EXPECT_GT(field.boxHeight(), field.size() * field.numLines());
  field.setWordWrap(false);
  EXPECT_EQ(field.numLines(), 1);
  field.setText("line\nbreaks\nstay");
  EXPECT_EQ(field.numLines(), 3);
}

TEST(TextFieldTest, ScrollsByLinesToTheLast) {
  TextField field;
  field.setSize(10);
  std::string text;
  for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + (i < 10 ? "\n" : "");
  field.setText(text);
  const double lineHeight = field.textHeight() / 10;
  // Room for three lines and both gutters; the one spare pixel guards the third line against
  // rounding and is too little for a fourth.
  field.setHeight(lineHeight * 3 + 2 * TextField::GUTTER + 1);
  EXPECT_EQ(field.numLines(), 10);
  EXPECT_EQ(field.maxScrollV(), 8);
  EXPECT_EQ(field.bottomScrollV(), 3);
  const auto top = pictureOf(field);

  // Out-of-range positions are clamped rather than refused: 100 becomes 8, and -3 further down
  // becomes 1.
  field.setScrollV(100);
  EXPECT_EQ(field.scrollV(), 8);
  EXPECT_EQ(field.bottomScrollV(), 10);
  const auto bottom = pictureOf(field);
  EXPECT_NE(top->getPixels(top->rect()), bottom->getPixels(bottom->rect()));
  field.setScrollV(-3);
  EXPECT_EQ(field.scrollV(), 1);

  field.setText("short");
  EXPECT_EQ(field.maxScrollV(), 1);
  EXPECT_EQ(field.scrollV(), 1);
  // A field scrolled down comes back to its first line when its text shrinks.
  field.setText(text);
  field.setScrollV(5);
  field.setText("short");
  EXPECT_EQ(field.scrollV(), 1);
  EXPECT_EQ(field.bottomScrollV(), 1);
}

TEST(TextFieldTest, DrawsLatinAndChineseInsideTheBox) {
  TextField field;
  field.setSize(20);
  field.setTextColor(0xAA126D);
  field.setWidth(200);
  field.setHeight(30);
  field.setText("Ballet 芭蕾");
  EXPECT_GT(inkedRows(*pictureOf(field)), 8);

  field.setBackground(true);
  field.setBackgroundColor(0x00FF00);
  const auto filled = pictureOf(field);
  // The bottom right pixel of the 200 by 30 box, away from the text, so it shows the background
  // with full alpha.
  EXPECT_EQ(filled->getPixel32(199, 29), 0xFF00FF00u);
  EXPECT_TRUE(field.hitContent({190, 25})) << "the box takes input";
  EXPECT_FALSE(field.hitContent({201, 5}));
}

TEST(TextFieldTest, AlignmentPlacesTextInTheBox) {
  // Scans column by column, so the first pixel found with ink gives the leftmost inked x; -1 means
  // nothing was drawn.
  auto leftmost = [](TextField::Align align) {
    TextField field;
    field.setWidth(200);
    field.setHeight(30);
    field.setAlign(align);
    field.setText("II");
    const auto picture = pictureOf(field);
    for (int x = 0; x < picture->width(); ++x) {
      for (int y = 0; y < picture->height(); ++y) {
        if (alphaOf(picture->getPixel32(x, y)) > 0) return x;
      }
    }
    return -1;
  };
  const int left = leftmost(TextField::Align::LEFT);
  EXPECT_LE(left, 4);
  EXPECT_GT(leftmost(TextField::Align::CENTER), 80);
  EXPECT_GT(leftmost(TextField::Align::RIGHT), 180);
}

}  // namespace
}  // namespace runtime::display

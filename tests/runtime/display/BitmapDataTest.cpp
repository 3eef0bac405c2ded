/*
 * Checks the pixel store BitmapData and the Bitmap that shows it. Each test writes pixels through
 * one call, such as fillRect, copyPixels, setPixels or draw, and reads single pixels back as
 * 0xAARRGGBB, often just inside and just outside an expected edge. The later tests follow the link
 * from data to display: a write or a dispose on the shared BitmapData must show in the Bitmap that
 * holds it, through its revision, bounds and hits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "DisplayFixtures.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/Image.h"

namespace runtime::display {
namespace {

using testing::box;
using testing::distance;

TEST(BitmapDataTest, PixelsInAndOut) {
  BitmapData data(4, 3, true, 0x00000000);
  EXPECT_EQ(data.getPixel32(0, 0), 0u);
  data.setPixel32(1, 1, 0x80FF0000);
  // A half transparent colour may come back one step off, so it is compared by distance and not
  // for equality.
  EXPECT_LE(distance(data.getPixel32(1, 1), 0x80FF0000), 1);
  EXPECT_EQ(data.getPixel(1, 1), 0xFF0000u);
  data.setPixel(2, 2, 0x00FF00);
  EXPECT_EQ(data.getPixel32(2, 2), 0u) << "setPixel keeps a transparent pixel's alpha";
  EXPECT_EQ(data.getPixel32(9, 9), 0u);

  // An opaque picture forces alpha to FF both when filled at construction and on later writes,
  // whatever alpha the caller passes.
  BitmapData opaque(2, 2, false, 0x00123456);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
  opaque.setPixel32(0, 0, 0x00ABCDEF);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);

  for (auto [w, h] : {std::pair{0, 1}, {1, -1}, {BitmapData::MAX_SIDE + 1, 1}}) {
    EXPECT_THROW(BitmapData(w, h), std::invalid_argument);
  }
}

TEST(BitmapDataTest, AnOpaqueBitmapOfTranslucentPixelsIsOpaqueEverywhere) {
  render::Image pixels(7, 3);
  // The image comes in with alpha 0x80 in every pixel and is declared opaque, so the constructor
  // itself has to raise the alpha.
  pixels.fill(0x80336699);
  const BitmapData opaque(std::move(pixels), false);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(opaque.getPixel32(x, y) >> 24, 0xFFu) << x << "," << y;
  }
}

TEST(BitmapDataTest, FillAndCopyPixelsAreClipped) {
  BitmapData data(8, 8, true, 0);
  // The rectangle spans -2 to 2 on both axes, so only the 2 x 2 corner at the origin is filled and
  // (2, 2) is the first pixel left alone.
  data.fillRect({-2, -2, 4, 4}, 0xFF0000FF);
  EXPECT_EQ(data.getPixel32(1, 1), 0xFF0000FFu);
  EXPECT_EQ(data.getPixel32(2, 2), 0u);

  BitmapData source(4, 4, true, 0xFFFF0000);
  source.setPixel32(0, 0, 0x00000000);
  // Placed at (6, 6), the 4 x 4 source would reach 10 in a picture of 8: only its first two
  // columns and rows land, and (7, 7) receives source (1, 1).
  data.copyPixels(source, {0, 0, 4, 4}, {6, 6});
  EXPECT_EQ(data.getPixel32(7, 7), 0xFFFF0000u);
  EXPECT_EQ(data.getPixel32(5, 5), 0u);
  data.copyPixels(source, {0, 0, 4, 4}, {-2, -2});
  EXPECT_EQ(data.getPixel32(0, 0), 0xFFFF0000u) << "source (2, 2) lands at (0, 0)";

  // Without mergeAlpha a transparent source pixel replaces; with it the old pixel shows.
  BitmapData target(2, 2, true, 0xFF00FF00);
  target.copyPixels(source, {0, 0, 1, 1}, {0, 0});
  EXPECT_EQ(target.getPixel32(0, 0), 0u);
  target.copyPixels(source, {0, 0, 1, 1}, {1, 1}, true);
  EXPECT_EQ(target.getPixel32(1, 1), 0xFF00FF00u);
}

TEST(BitmapDataTest, CopyWithinOnePictureReadsTheOldPixels) {
  BitmapData data(4, 1, true, 0);
  for (int x = 0; x < 4; ++x) data.setPixel32(x, 0, 0xFF000000 | static_cast<std::uint32_t>(x));
  // Source and target overlap, shifted by one. Copying in place from left to right would spread
  // pixel 0 over the whole row; the expected values 0, 1, 2 need the old pixels to be read first.
  data.copyPixels(data, {0, 0, 3, 1}, {1, 0});
  EXPECT_EQ(data.getPixel32(1, 0), 0xFF000000u);
  EXPECT_EQ(data.getPixel32(2, 0), 0xFF000001u);
  EXPECT_EQ(data.getPixel32(3, 0), 0xFF000002u);
}

TEST(BitmapDataTest, GetAndSetPixelsRoundTrip) {
  BitmapData data(3, 2, true, 0);
  data.setPixel32(1, 0, 0xFF102030);
  // Two by two pixels of four bytes give 16 bytes, in the order alpha, red, green, blue, starting
  // with pixel (1, 0).
  const auto bytes = data.getPixels({1, 0, 2, 2});
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x10);
  EXPECT_EQ(bytes[3], 0x30);

  BitmapData copy(3, 2, true, 0);
  copy.setPixels({0, 0, 2, 2}, bytes);
  EXPECT_EQ(copy.getPixel32(0, 0), 0xFF102030u);
  // A 3 x 2 rectangle needs 24 bytes and only 16 are there, so the call throws.
  EXPECT_THROW(copy.setPixels({0, 0, 3, 2}, bytes), std::invalid_argument);
  EXPECT_EQ(data.getPixels({2, 1, 10, 10}).size(), 4u) << "cut to the picture";
}

TEST(BitmapDataTest, DrawsPicturesWithOrWithoutSmoothing) {
  BitmapData checker(2, 1, true, 0xFF000000);
  checker.setPixel32(1, 0, 0xFFFFFFFF);
  geom::Matrix scale;
  scale.scale(4, 4);

  BitmapData blocky(8, 4, true, 0);
  blocky.draw(checker, scale, false);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(blocky.getPixel32(x, 2), x < 4 ? 0xFF000000u : 0xFFFFFFFFu) << x;
  }
  BitmapData smooth(8, 4, true, 0);
  smooth.draw(checker, scale, true);
  // Pixel 4 is the first one right of the enlarged edge between black and white. Its low byte
  // serves as the grey level, which smoothing must pull away from both ends.
  const std::uint32_t middle = smooth.getPixel32(4, 2) & 0xFF;
  EXPECT_GT(middle, 0x10u);
  EXPECT_LT(middle, 0xF0u);

  BitmapData self(2, 1, true, 0);
  self.setPixel32(0, 0, 0xFFFF0000);
  geom::Matrix shift;
  shift.translate(1, 0);
  self.draw(self, shift);
  EXPECT_EQ(self.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(BitmapDataTest, DrawsADisplayObjectWithoutItsOwnTransform) {
  // The position and alpha set here must not show: draw places the sprite by the given matrix
  // alone, though the child's own place inside it still counts.
  auto sprite = std::make_shared<Sprite>();
  sprite->setX(500);
  sprite->setAlpha(0.1);
  sprite->addChild(box(2, 2, 4, 4, 0xFF0000));
  geom::Matrix matrix;
  matrix.scale(2, 2);
  matrix.translate(1, 0);
  BitmapData data(20, 20, false, 0xFFFFFF);
  data.draw(*sprite, matrix);
  EXPECT_EQ(data.getPixel32(6, 5), 0xFFFF0000u) << "box from (5, 4) to (13, 12)";
  EXPECT_EQ(data.getPixel32(12, 11), 0xFFFF0000u);
  EXPECT_EQ(data.getPixel32(4, 5), 0xFFFFFFFFu);
  EXPECT_EQ(data.getPixel32(13, 12), 0xFFFFFFFFu);

  BitmapData clipped(20, 20, true, 0);
  // The clip ends at x = 8, so pixel 9 stays empty although the box reaches 13.
  clipped.draw(*sprite, matrix, false, geom::Rectangle{0, 0, 8, 20});
  EXPECT_EQ(clipped.getPixel32(7, 6), 0xFFFF0000u);
  EXPECT_EQ(clipped.getPixel32(9, 6), 0u);
}

TEST(BitmapDataTest, SmoothingReachesPicturesInsideADrawnObject) {
  auto checker = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
  checker->setPixel32(1, 0, 0xFFFFFFFF);
  auto holder = std::make_shared<Sprite>();
  auto bitmap = std::make_shared<Bitmap>(checker);
  bitmap->setScaleX(4);
  bitmap->setScaleY(4);
  holder->addChild(bitmap);
  // Reads the same edge pixel as above: FF means unsmoothed. Smoothing asked for by draw or set on
  // the Bitmap is enough by itself.
  auto middle = [&](bool smoothing) {
    BitmapData picture(8, 4, true, 0);
    picture.draw(*holder, {}, smoothing);
    return picture.getPixel32(4, 2) & 0xFF;
  };
  EXPECT_EQ(middle(false), 0xFFu);
  EXPECT_LT(middle(true), 0xF0u);
  bitmap->setSmoothing(true);
  EXPECT_LT(middle(false), 0xF0u) << "the Bitmap's own smoothing";
}

TEST(BitmapDataTest, DisposeFreesAndLaterUseThrows) {
  auto data = std::make_shared<BitmapData>(4, 4);
  auto bitmap = std::make_shared<Bitmap>(data);
  ASSERT_TRUE(bitmap->contentBounds().has_value());
  // The Bitmap still holds the data after this, so it has to cope with disposed pixels by
  // reporting no bounds, while direct pixel access throws.
  data->dispose();
  EXPECT_TRUE(data->disposed());
  EXPECT_FALSE(bitmap->contentBounds().has_value());
  EXPECT_THROW(data->getPixel32(0, 0), std::logic_error);
  EXPECT_THROW(data->fillRect({0, 0, 1, 1}, 0), std::logic_error);
  EXPECT_THROW(data->clone(), std::logic_error);
  data->dispose();  // twice is harmless
}

TEST(BitmapTest, ShowsChangesOfItsPixelsAndHitsByAlpha) {
  auto data = std::make_shared<BitmapData>(4, 4, true, 0);
  auto bitmap = std::make_shared<Bitmap>(data);
  const std::uint64_t before = bitmap->treeRevision();
  data->setPixel32(1, 1, 0xFFFFFFFF);
  // The write goes to the data, not to the Bitmap; the risen revision is how the change becomes
  // visible to whoever watches the display tree.
  EXPECT_GT(bitmap->treeRevision(), before);
  // (1.5, 1.5) is the centre of the one opaque pixel, (1, 1); its right neighbour is transparent.
  EXPECT_TRUE(bitmap->hitContent({1.5, 1.5}));
  EXPECT_FALSE(bitmap->hitContent({2.5, 1.5}));

  auto other = std::make_shared<BitmapData>(2, 2);
  bitmap->setBitmapData(other);
  const std::uint64_t now = bitmap->treeRevision();
  data->setPixel32(0, 0, 0xFF000000);
  EXPECT_EQ(bitmap->treeRevision(), now) << "the old pixels no longer concern it";
  EXPECT_EQ(bitmap->contentBounds()->width, 2);
}

TEST(BitmapTest, CloneIsIndependent) {
  BitmapData data(2, 2, true, 0xFF00FF00);
  auto copy = data.clone();
  copy->setPixel32(0, 0, 0xFFFF0000);
  EXPECT_EQ(data.getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(copy->getPixel32(1, 1), 0xFF00FF00u);
}

}  // namespace
}  // namespace runtime::display

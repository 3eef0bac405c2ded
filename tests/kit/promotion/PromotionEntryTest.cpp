/*
 * Runs promotion entries on a headless stage and reads their cells back from the shared atlas
 * pixel by pixel. Pictures put in the resource manager beforehand take the place of finished
 * downloads, and stepped frames or milliseconds decide when regions, late icons and clip frames
 * appear. The entries of one test share a static atlas and are numbered within it, so the expected
 * indices hold only because the fixture's teardown clears that state.
 */
#include <gtest/gtest.h>

#include "kit/promotion/AtlasClip.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/render/PngEncoder.h"
#include "tests/kit/promotion/PromotionFixture.h"

namespace tests::kit::promotion {
namespace {

using ::kit::promotion::AtlasClip;
using ::kit::promotion::PromotionEntry;
using ::runtime::display::TextureAtlas;

using PromotionEntryTest = PromotionTest;

// Cell i of the four-column grid starts at x = 256 * (i % 4), y = 256 * (i / 4), so region 6 is at
// 512, 256. The sheet is 512 high and fills rows 0 and 1; region 12 starts at y = 768, below its
// pixels.
TEST_F(PromotionEntryTest, MergedEntriesShareTheSheetsSixteenRegions) {
  const std::string url = "http://127.0.0.1:9/cp/icons.png";
  cacheSheet(url, sheet(1024, 512));
  PromotionEntry first(url, "a", true);
  PromotionEntry second(url, "b", true);
  EXPECT_EQ(second.index(), 1);
  EXPECT_FALSE(first.getTexture());  // the regions come a frame later
  host->advanceFrames(1);
  const auto texture = second.getTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->name, "1");
  EXPECT_EQ(texture->pixels()->getPixel32(5, 5), colourOf(1));
  for (int i = 0; i < PromotionEntry::REGIONS; ++i) {
    const auto region = PromotionEntry::atlas()->getTexture(std::to_string(i));
    ASSERT_TRUE(region) << i;
    EXPECT_EQ(region->region.x, 256.0 * (i % 4));
    EXPECT_EQ(region->region.y, 256.0 * (i / 4));
  }
  // Past the sheet's two rows the cells are white.
  EXPECT_EQ(PromotionEntry::atlas()->getTexture("12")->pixels()->getPixel32(9, 9), 0xFFFFFFFFu);
  EXPECT_FALSE(PromotionEntry::atlas()->getTexture("16"));
}

// An index is given when the icon arrives, not when the entry is constructed: the entry made
// second gets 0, and the first gets 1 once its file is in.
TEST_F(PromotionEntryTest, SeparateIconsComposedInOrderOfArrival) {
  // a's icon is a file that arrives frames later; b's is held already and arrives at once.
  const auto red = std::make_shared<runtime::display::BitmapData>(256, 256, false, 0xFFFF0000);
  resources::ResManager::addFile(
      "a.png", runtime::value::ByteArray(runtime::render::PngEncoder::encode(red->image())));
  const std::string b = "http://127.0.0.1:9/b.png";
  cacheSheet(b, std::make_shared<runtime::display::BitmapData>(128, 128, false, 0xFF0000FF));
  PromotionEntry first("a.png", "a");
  int completions = 0;
  first.addEventListener(runtime::events::Event::COMPLETE,
                         [&](runtime::events::Event&) { ++completions; });
  PromotionEntry second(b, "b");
  EXPECT_EQ(second.index(), 0);
  EXPECT_FALSE(first.index());
  EXPECT_FALSE(second.getTexture());
  EXPECT_NE(std::find(console.begin(), console.end(), "to load: a.png"), console.end());

  host->advanceFrames(3);
  EXPECT_EQ(first.index(), 1);
  EXPECT_EQ(completions, 1);
  const auto cellB = second.getTexture()->pixels();
  EXPECT_EQ(cellB->getPixel32(10, 10), 0xFF0000FFu);
  EXPECT_EQ(cellB->getPixel32(200, 200), 0xFFFFFFFFu);  // white past the small icon
  EXPECT_EQ(first.getTexture()->pixels()->getPixel32(10, 10), 0xFFFF0000u);
  EXPECT_EQ(PromotionEntry::atlas()->picture()->width(), 1024);
}

TEST_F(PromotionEntryTest, GiftBoxPlaysTheGiftFramesAt24Fps) {
  auto box = PromotionEntry::createGiftBox();
  EXPECT_EQ(box->numFrames(), 4);
  EXPECT_TRUE(box->isPlaying());
  EXPECT_DOUBLE_EQ(box->fps(), 24);
  stage().addChild(box);
  // A frame lasts 1000 / 24 = 41.67 ms. Two of them plus 1 ms reach frame 2, the spare millisecond
  // keeping rounding from stopping just short; two more make 4, which wraps to 0 in a clip of
  // four.
  host->advanceMs(1000.0 / 24 * 2 + 1);
  EXPECT_EQ(box->currentFrame(), 2);
  host->advanceMs(1000.0 / 24 * 2);
  EXPECT_EQ(box->currentFrame(), 0);  // looped
  box->stop();
  host->advanceMs(200);
  EXPECT_EQ(box->currentFrame(), 0);

  const auto mask = PromotionEntry::getMask("iconMask");
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->region.width, 96);
  EXPECT_FALSE(PromotionEntry::getMask("missing"));
}

// Frames are picked by name prefix and come back in name order, so 0001 leads although it is
// listed second. The rejected texts are broken XML, a wrong root element, a region without a name,
// and a region that ends at x = 60 + 8 = 68 in a picture 64 wide.
TEST_F(PromotionEntryTest, AtlasDescriptionsAreChecked) {
  auto picture = std::make_shared<runtime::display::BitmapData>(64, 32);
  TextureAtlas atlas(picture, R"(<TextureAtlas>
      <SubTexture name="giftbox0002" x="32" y="0" width="32" height="32"/>
      <SubTexture name="giftbox0001" x="0" y="0" width="32" height="32"/>
      <SubTexture name="other" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
  const auto frames = atlas.getTextures("giftbox");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].name, "giftbox0001");
  for (
      const char* bad :
      {"<nope", "<Other/>",
       R"(<TextureAtlas><SubTexture x="0" y="0" width="8" height="8"/></TextureAtlas>)",
       R"(<TextureAtlas><SubTexture name="a" x="60" y="0" width="8" height="8"/></TextureAtlas>)"}) {
    EXPECT_THROW(TextureAtlas(picture, bad), std::invalid_argument) << bad;
  }
  EXPECT_THROW(AtlasClip({}, 24), std::invalid_argument);
}

}  // namespace
}  // namespace tests::kit::promotion

/*
 * Checks how a cross promotion reply becomes a list of clickable entries and how each entry cuts
 * its picture from a shared sheet. receive() hands the reply text straight to
 * CPConfigNative::complete, so the test needs no server for the list; frames on the host then
 * carry out the steps after it. In a valid reply, errorCode is 0 and result is a comma-separated
 * text whose first item is the sheet's address and whose other items are links. The sheet is put
 * in the cache beforehand, so completion needs no picture download.
 */
#include <gtest/gtest.h>

#include "kit/promotion/CPConfigNative.h"
#include "runtime/display/Bitmap.h"
#include "runtime/events/MouseEvent.h"
#include "tests/kit/promotion/PromotionFixture.h"

namespace tests::kit::promotion {
namespace {

using ::kit::promotion::CPConfigNative;
using ::kit::promotion::PromotionEntryNative;
using runtime::system::Browser;

constexpr const char* SHEET = "http://127.0.0.1:9/cp/icons.png";

class ConfigTest : public PromotionTest {
 protected:
  // The list with this reply, completed by its load; counts its own completions.
  std::shared_ptr<CPConfigNative> receive(const std::string& reply) {
    auto config = std::make_shared<CPConfigNative>("http://127.0.0.1:9/ad/get-ad.php?i=1");
    config->addEventListener(runtime::events::Event::COMPLETE,
                             [this](runtime::events::Event&) { ++completions; });
    config->complete(runtime::value::ByteArray(std::string_view(reply)));
    return config;
  }

  int completions = 0;
};

TEST_F(ConfigTest, ListCompletesAFrameAfterTheSheetWithOneEntryPerLink) {
  cacheSheet(SHEET, sheet(1024, 768));
  auto config = receive(std::string(R"({"errorCode":0,"result":")") + SHEET +
                        ",http://127.0.0.1:9/a.html, https://x.test/b,com.quilo.c\"}");
  host->advanceFrames(1);  // the load's completion, which finds the sheet cached
  // After the first frame dataProvider is filled, but COMPLETE waits for the second.
  EXPECT_EQ(completions, 0);
  ASSERT_EQ(config->dataProvider.size(), 3u);
  host->advanceFrames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(config->state, resources::ResState::LoadComplete);
  EXPECT_EQ(console[console.size() - 2], "[CrossPromotion] http://127.0.0.1:9/ad/get-ad.php?i=1");
  EXPECT_EQ(console.back(), "[CrossPromotion] 0");

  // The space stays: that link is a store id.
  std::vector<std::string> links;
  for (const auto& entry : config->dataProvider) {
    links.push_back(std::static_pointer_cast<PromotionEntryNative>(entry)->link());
  }
  EXPECT_EQ(links, (std::vector<std::string>{"http://127.0.0.1:9/a.html", " https://x.test/b",
                                             "com.quilo.c"}));
  // A link that starts with http opens as a web page; the others, the one with the leading space
  // included, go to the store unchanged.
  for (const auto& entry : config->dataProvider) {
    entry->dispatchEvent(runtime::events::MouseEvent(runtime::events::MouseEvent::CLICK, true));
  }
  EXPECT_EQ(Browser::requests(),
            (std::vector<Browser::Request>{{Browser::Kind::WEB, "http://127.0.0.1:9/a.html", true},
                                           {Browser::Kind::STORE, " https://x.test/b", false},
                                           {Browser::Kind::STORE, "com.quilo.c", false}}));
}

TEST_F(ConfigTest, OnlyTheSheetMakesAnEmptyList) {
  cacheSheet(SHEET, sheet(256, 256));
  auto config = receive(std::string(R"({"errorCode":0,"result":")") + SHEET + "\"}");
  host->advanceFrames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(config->dataProvider.empty());
}

TEST_F(ConfigTest, RejectedRepliesNeverComplete) {
  // With the sheet cached, a list that fails to complete does so because of its reply, not for
  // lack of a picture.
  cacheSheet(SHEET, sheet(256, 256));
  const std::string good = std::string(",") + "http://127.0.0.1:9/a.html";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"error code", std::string(R"({"errorCode":1,"result":")") + SHEET + good + "\"}"},
      {"no error code", std::string(R"({"result":")") + SHEET + good + "\"}"},
      {"error code as text", std::string(R"({"errorCode":"0","result":")") + SHEET + "\"}"},
      {"result not a text", R"({"errorCode":0,"result":["a","b"]})"},
      {"no result", R"({"errorCode":0})"},
      {"empty result", R"({"errorCode":0,"result":""})"},
      {"sheet a file name", R"({"errorCode":0,"result":"res.txt,http://127.0.0.1:9/a.html"})"},
      {"sheet with a space", std::string(R"({"errorCode":0,"result":" )") + SHEET + "\"}"},
      {"not JSON", "<html>busy</html>"},
      {"not an object", "[0]"},
      {"empty", ""},
  };
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    completions = 0;
    auto config = receive(reply);
    // Three frames are more than the two a valid list needs to complete.
    host->advanceFrames(3);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(config->dataProvider.empty());
    EXPECT_TRUE(PromotionEntryNative::bitmaps().empty());
  }
}

// The cell picture of each entry: its part of the sheet, white past the sheet's end, clipped
// to 111 x 113 once scaled; only the first sixteen entries get one.
TEST_F(ConfigTest, EntriesTakeTheirCellsOfTheSheet) {
  // Cells are 256 x 256, four to a row. Cell 5 begins at (256, 256), so only its first 44 rows lie
  // on a sheet 300 high: row 10 is coloured and row 200 is white.
  auto pixels = sheet(1024, 300);                  // the second row of cells is cut short
  // The strip covers the 6 leftmost columns of cell 1; had the icon not skipped them, its pixel at
  // x 0 would be red below.
  pixels->fillRect({256, 0, 6, 256}, 0xFFFF0000);  // what the icon of cell 1 leaves out
  cacheSheet(SHEET, pixels);
  std::vector<std::shared_ptr<PromotionEntryNative>> entries;
  // Twenty entries go past the sixteen that get a picture, so entries 15 and 16 test both sides of
  // the limit.
  for (int i = 0; i < 20; ++i) {
    entries.push_back(std::make_shared<PromotionEntryNative>(SHEET, "id" + std::to_string(i)));
  }
  EXPECT_TRUE(PromotionEntryNative::imageLoading());
  EXPECT_FALSE(entries[0]->icon());  // the pictures come a frame later
  host->advanceFrames(1);
  for (int i : {0, 3, 5}) {
    SCOPED_TRACE(i);
    const auto& picture = *entries[i]->icon()->bitmapData();
    EXPECT_EQ(picture.width(), 256);
    EXPECT_FALSE(picture.transparent());
    EXPECT_EQ(picture.getPixel32(10, 10), colourOf(i));
    EXPECT_EQ(picture.getPixel32(10, 200), i < 4 ? colourOf(i) : 0xFFFFFFFFu);
  }
  // Cell 9 begins at row 512, wholly below the sheet, so its picture is white all over.
  EXPECT_EQ(entries[9]->icon()->bitmapData()->getPixel32(128, 128), 0xFFFFFFFFu);
  EXPECT_TRUE(entries[15]->icon());
  EXPECT_FALSE(entries[16]->icon());

  // Drawn unscaled, the icon starts 6 sheet pixels into its cell and ends 111 / scale later.
  const auto& entry = *entries[1];
  // The scale is 116 / 256 = 0.453, so the 111 x 113 clip measures about 245 x 249 in the icon's
  // own pixels: x 240 is still drawn, x 250 and y 252 are not.
  runtime::display::BitmapData drawn(256, 256, true, 0);
  drawn.draw(entry);
  EXPECT_EQ(drawn.getPixel32(0, 10), colourOf(1));
  EXPECT_EQ(drawn.getPixel32(240, 10), colourOf(1));
  EXPECT_EQ(drawn.getPixel32(250, 10), 0u);
  EXPECT_EQ(drawn.getPixel32(10, 252), 0u);
  EXPECT_DOUBLE_EQ(entry.scaleY(), 116.0 / 256);
  EXPECT_DOUBLE_EQ(entry.scaleX(), entry.scaleY());
  // Hit tests use stage coordinates, where the scale applies and the limits are 111 and 113 again.
  stage().addChild(entries[1]);
  EXPECT_TRUE(entry.hitTestPoint(1, 1, true));
  EXPECT_TRUE(entry.hitTestPoint(110.5, 112.5, true));
  EXPECT_FALSE(entry.hitTestPoint(111.5, 50, true));
  EXPECT_FALSE(entry.hitTestPoint(50, 113.5, true));
  EXPECT_FALSE(entry.hitTestPoint(-1, 50, true));
}

}  // namespace
}  // namespace tests::kit::promotion

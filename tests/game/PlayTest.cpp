#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/FinaleScreen.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/system/SaveFile.h"
#include "tests/game/GameRun.h"
#include "tests/game/JpegFacts.h"

namespace tests::game {
namespace {

using runtime::render::ImageDecoder;

// Whole plays from the title to the finale and back, driven by presses only.
class Play : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    saved = out / "saved";
    runtime::system::SaveFile::setDirectory(saved);
  }
  void TearDown() override {
    runtime::system::SaveFile::setDirectory({});
    GameRun::TearDown();
  }
  // Title, story and level select up to the makeup screen with its controls enabled.
  bool toMakeup(bool first) {
    return run(std::string(first ? "frames 2\nms 1\n" : "ms 1300\n") +
               "tap //start_btn\nuntil /game frame 3 within 1000\nms 2800\n"
               "tap //sbubble/nxtbtn\nms 1550\ntap /game/nxtbtn\n"
               "until /game frame 4 within 1000\nms 1900\ntap //lbtn1\n"
               "until /game frame 5 within 1000\nms 1300");
  }
  // From the makeup screen's next button to the dress-up screen, its controls enabled.
  bool toDressup() {
    return run(
        "tap //nxtfbtn\nuntil /game frame 4 within 1000\nms 1900\ntap //lbtn2\n"
        "until /game frame 6 within 1000\nms 1300");
  }
  bool toFinale() {
    return run(
        "tap //dnbtn\nuntil /game frame 7 within 1000\nms 1300\ntap //nexttbtn\n"
        "until /game frame 8 within 1000\nms 1300");
  }
  int frameOf(std::initializer_list<std::string_view> path) const {
    return root->named(path)->currentFrame();
  }
  fs::path saved;
};

TEST_F(Play, DressedUpThenUntouched) {
  ASSERT_TRUE(toMakeup(true));
  ASSERT_TRUE(toDressup());
  ASSERT_TRUE(
      run("tap //panel/hair7\ntap //panel/dress7\ntap //panel/hacc4\ntap //panel/acc6\n"
          "tap //panel/acc2\ntap //panel/acc5\nms 600\nshot dressup"));
  const std::vector<int> outfit = {7, 7, 4, 6, 2, 5};
  EXPECT_EQ(root->dreArr, outfit);
  ASSERT_TRUE(toFinale());
  EXPECT_EQ(frameOf({"doll", "hair"}), 7);
  EXPECT_EQ(frameOf({"doll", "dress"}), 7);
  EXPECT_EQ(frameOf({"doll", "acc"}), 2);
  EXPECT_TRUE(root->named<runtime::display::DisplayObject>({"doll", "shoe1"})->visible());
  ASSERT_TRUE(run("shot finale\ntap //saveBtn\nframes 1\ntap //saveBtn\nframes 1"));
  const runtime::render::Image finale = ImageDecoder().decode(JpegFacts::read(out / "finale.png"));

  // Two pictures, the second under a new name; each the finale's doll without the controls.
  const auto doll = root->named({"doll"})->getBounds(root.get());
  for (const char* name : {"plumerina.jpg", "plumerina (2).jpg"}) {
    SCOPED_TRACE(name);
    const auto bytes = JpegFacts::read(saved / name);
    const JpegFacts facts = JpegFacts::of(bytes);
    EXPECT_EQ(facts.frameMarkers, std::vector<std::uint8_t>{0xC0});
    EXPECT_EQ(facts.width, 800);
    EXPECT_EQ(facts.height, 600);
    for (int q : facts.quantisation) ASSERT_EQ(q, 1);
    const runtime::render::Image picture = ImageDecoder().decode(bytes);
    // The doll's box above the buttons, right of the bubble.
    EXPECT_LT(meanDifference(picture, finale, 340, static_cast<int>(doll.y), 620, 480), 2.0);
    for (std::string_view control : ::game::FinaleScreen::HIDDEN) {
      if (const auto c = root->named<runtime::display::DisplayObject>({control})) {
        const auto box = c->getBounds(root.get());
        EXPECT_GT(meanDifference(picture, finale, static_cast<int>(box.x), static_cast<int>(box.y),
                                 static_cast<int>(box.x + box.width),
                                 static_cast<int>(box.y + box.height)),
                  20.0)
            << control;
      }
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(saved), fs::directory_iterator()), 2);

  // Replay, then a play in which nothing is changed: the starting look.
  ASSERT_TRUE(run("tap //replay\nuntil /game frame 2 within 1000"));
  EXPECT_TRUE(root->dreArr.empty());
  ASSERT_TRUE(toMakeup(false));
  ASSERT_TRUE(toDressup());
  ASSERT_TRUE(toFinale());
  EXPECT_EQ(root->dreArr, (std::vector<int>{1, 1, 1, 10, 10, 1}));
  for (const char* layer : {"hair", "bhair", "dress", "bdress", "tdress", "hacc", "acc1"}) {
    EXPECT_EQ(frameOf({"doll", layer}), 1) << layer;
  }
  EXPECT_EQ(frameOf({"doll", "acc"}), 10);
  EXPECT_EQ(frameOf({"doll", "acc2"}), 10);
  EXPECT_TRUE(root->named<runtime::display::DisplayObject>({"doll", "shoe"})->visible());
  EXPECT_FALSE(root->named<runtime::display::DisplayObject>({"doll", "shoe1"})->visible());
  for (const auto& look : root->named({"doll", "doll"})->children()) {
    const auto clip = std::dynamic_pointer_cast<runtime::display::MovieClip>(look);
    if (clip && clip->name() != "eye") {
      EXPECT_EQ(clip->currentFrame(), 1) << clip->name();
    }
  }
  ASSERT_TRUE(run("shot finale-untouched"));
}

}  // namespace
}  // namespace tests::game

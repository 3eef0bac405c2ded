/*
 * Plays the game from makeup to finale twice and checks that what was chosen arrives on the
 * finale's doll, in the wardrobe and in the saved pictures. The helpers each run a script of
 * presses and waits that ends when the next screen takes presses. They depend on the screen they
 * start from, so the order is toMakeup, toDressup, toFinale. The first play makes choices and
 * saves twice; the replay changes nothing and must end with the starting look, which shows that no
 * choice leaks from one play into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/FinaleScreen.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/system/SaveFile.h"
#include "tests/game/GameRun.h"
#include "tests/game/JpegFacts.h"
#include "tests/game/MakeupRun.h"

namespace tests::game {
namespace {

using runtime::render::ImageDecoder;

// Whole plays from the title to the finale and back, driven by presses only; the first starts
// on the makeup screen.
class Play : public MakeupRun {
 protected:
  void SetUp() override {
    MakeupRun::SetUp();
    // Saved pictures land in a folder under the test's output, where the test can read them back
    // and count them.
    saved = out / "saved";
    runtime::system::SaveFile::setDirectory(saved);
  }
  void TearDown() override {
    // The directory is a static setting of SaveFile and would otherwise stay in force for later
    // tests.
    runtime::system::SaveFile::setDirectory({});
    MakeupRun::TearDown();
  }
  // From the title's entry after a replay up to the makeup screen with its controls enabled.
  bool toMakeup() {
    // The waits follow the screen changes: the curtain falls in 500 ms, within the limit of 1000,
    // and is up 1250 ms after a screen's entry, hence 1300. On the level screen the lock needs up
    // to 500 ms more, hence 1900 before the button is tapped.
    return run(
        "ms 1300\ntap //start_btn\nuntil /game frame 3 within 1000\nms 2800\n"
        "tap //sbubble/nxtbtn\nms 1550\ntap /game/nxtbtn\n"
        "until /game frame 4 within 1000\nms 1900\ntap //lbtn1\n"
        "until /game frame 5 within 1000\nms 1300");
  }
  // From the makeup screen's next button to the dress-up screen, its controls enabled.
  bool toDressup() {
    // The way leads through the level screen again, where the second button, now unlocked, opens
    // frame 6.
    return run(
        "tap //nxtfbtn\nuntil /game frame 4 within 1000\nms 1900\ntap //lbtn2\n"
        "until /game frame 6 within 1000\nms 1300");
  }
  bool toFinale() {
    // Frame 7 lies between dress-up and finale and has a next button of its own.
    return run(
        "tap //dnbtn\nuntil /game frame 7 within 1000\nms 1300\ntap //nexttbtn\n"
        "until /game frame 8 within 1000\nms 1300");
  }
  int frameOf(std::initializer_list<std::string_view> path) const {
    // The path must exist: the object found is used without a check.
    return root->named(path)->currentFrame();
  }
  fs::path saved;
};

TEST_F(Play, MadeUpAndDressedUpThenUntouched) {
  // Eye shadow painted whole, lips half, one cheek filled.
  ASSERT_TRUE(pick(1, "eshad3"));
  std::vector<runtime::geom::Point> strokes;
  // One point on each piece, so the single stroke reaches the whole eye shadow.
  for (int i = 0; i < look("eshade")->pieceCount(); ++i) strokes.push_back(piece("eshade", i));
  ASSERT_TRUE(stroke(strokes));
  ASSERT_TRUE(pick(4, "slips2"));
  ASSERT_TRUE(stroke({piece("lips", 0), piece("lips", 0), piece("lips", 1)}));
  ASSERT_TRUE(pick(3, "rouge4"));
  const auto cheek = at(*look<::game::BlushLook>("rouge")->cheek(1));
  std::vector<runtime::geom::Point> rubs(12, cheek);
  // Shifts the points by 0, 1, 2, 0, 1, 2 and so on, so the pointer keeps moving while it stays on
  // the cheek.
  for (std::size_t i = 0; i < rubs.size(); ++i) rubs[i].x += static_cast<double>(i % 3);
  ASSERT_TRUE(stroke(rubs));
  ASSERT_TRUE(run("move 400 20\nshot makeup"));
  ASSERT_TRUE(toDressup());
  // A look's frame on the doll is the number of the colour picked: eshad3 gives 3, slips2 gives 2,
  // rouge4 gives 4. Half-painted lips keep their colour's frame as well.
  const auto madeUp = [&](const char* name) { return frameOf({"doll", "doll", name}); };
  EXPECT_EQ(madeUp("eshade"), 3);
  EXPECT_EQ(madeUp("lips"), 2);
  EXPECT_EQ(madeUp("rouge"), 4);
  ASSERT_TRUE(
      run("tap //panel/hair7\ntap //panel/dress7\ntap //panel/hacc4\ntap //panel/acc6\n"
          "tap //panel/acc2\ntap //panel/acc5\nms 600\nshot dressup"));
  // The numbers are those of the tapped names: hair7, dress7, hacc4, acc6, acc2, acc5.
  const std::vector<int> outfit = {7, 7, 4, 6, 2, 5};
  EXPECT_EQ(root->state().wardrobe, outfit);
  ASSERT_TRUE(toFinale());
  EXPECT_EQ(frameOf({"doll", "hair"}), 7);
  EXPECT_EQ(frameOf({"doll", "dress"}), 7);
  EXPECT_EQ(frameOf({"doll", "acc"}), 2);
  // Shoes are told apart by visibility: shoe1 shows here, while the untouched play below shows
  // shoe and hides shoe1.
  EXPECT_TRUE(root->named<runtime::display::DisplayObject>({"doll", "shoe1"})->visible());
  EXPECT_EQ(madeUp("eshade"), 3);
  EXPECT_EQ(madeUp("lips"), 2);
  EXPECT_EQ(madeUp("rouge"), 4);
  EXPECT_EQ(root->named<runtime::display::DisplayObject>({"doll", "doll", "rouge", "r1"})->alpha(),
            1);
  // The screen is captured before the saves, as the reference for both pictures. A frame passes
  // after each tap, so the two presses count as two saves.
  ASSERT_TRUE(run("shot finale\ntap //saveBtn\nframes 1\ntap //saveBtn\nframes 1"));
  const runtime::render::Image finale = ImageDecoder().decode(JpegFacts::read(out / "finale.png"));

  // Two pictures, the second under a new name; each the finale's doll without the controls.
  const auto doll = root->named({"doll"})->getBounds(root.get());
  // The first name is taken when the second save comes, so a number is added and the first picture
  // survives.
  for (const char* name : {"plumerina.jpg", "plumerina (2).jpg"}) {
    SCOPED_TRACE(name);
    const auto bytes = JpegFacts::read(saved / name);
    const JpegFacts facts = JpegFacts::of(bytes);
    // 0xC0 marks a baseline JPEG frame; a single entry means one such frame and no progressive
    // one.
    EXPECT_EQ(facts.frameMarkers, std::vector<std::uint8_t>{0xC0});
    EXPECT_EQ(facts.width, 800);
    EXPECT_EQ(facts.height, 600);
    // Steps of 1 are the finest quantisation, which is why the picture can be held to a mean
    // difference below 2 further down.
    for (int q : facts.quantisation) ASSERT_EQ(q, 1);
    const runtime::render::Image picture = ImageDecoder().decode(bytes);
    // The doll's box above the buttons, right of the bubble.
    EXPECT_LT(meanDifference(picture, finale, 340, static_cast<int>(doll.y), 620, 480), 2.0);
    for (std::string_view control : ::game::FinaleScreen::HIDDEN) {
      // Names of the list that the finale does not hold are passed over.
      if (const auto c = root->named<runtime::display::DisplayObject>({control})) {
        const auto box = c->getBounds(root.get());
        // The controls are on the captured screen but not in the saved picture, so their boxes
        // must differ strongly.
        EXPECT_GT(meanDifference(picture, finale, static_cast<int>(box.x), static_cast<int>(box.y),
                                 static_cast<int>(box.x + box.width),
                                 static_cast<int>(box.y + box.height)),
                  20.0)
            << control;
      }
    }
  }
  // Two presses, two files: nothing was saved twice or left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(saved), fs::directory_iterator()), 2);

  // Replay, then a play in which nothing is changed: the starting look.
  ASSERT_TRUE(run("tap //replay\nuntil /game frame 2 within 1000"));
  EXPECT_TRUE(root->state().wardrobe.empty());
  ASSERT_TRUE(toMakeup());
  ASSERT_TRUE(toDressup());
  ASSERT_TRUE(toFinale());
  // The replay emptied the wardrobe; passing through dress-up without a press fills all six
  // entries with starting values. The two 10s reappear below as frame 10 of acc and acc2.
  EXPECT_EQ(root->state().wardrobe, (std::vector<int>{1, 1, 1, 10, 10, 1}));
  for (const char* layer : {"hair", "bhair", "dress", "bdress", "tdress", "hacc", "acc1"}) {
    EXPECT_EQ(frameOf({"doll", layer}), 1) << layer;
  }
  EXPECT_EQ(frameOf({"doll", "acc"}), 10);
  EXPECT_EQ(frameOf({"doll", "acc2"}), 10);
  EXPECT_TRUE(root->named<runtime::display::DisplayObject>({"doll", "shoe"})->visible());
  EXPECT_FALSE(root->named<runtime::display::DisplayObject>({"doll", "shoe1"})->visible());
  // Children that are not movie clips have no frame to compare, and the one named "eye" is not
  // held to frame 1.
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

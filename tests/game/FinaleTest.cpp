/*
 * Enters the finale with a chosen wardrobe record and checks what follows from it: the dressed
 * doll, the timed celebration, and the picture written when save is clicked. Saved files are
 * decoded and compared with rendered screens, once with the controls hidden and once with them
 * shown. The last test makes drawing and then storing fail, and expects the controls to return
 * both times. The save directory is a static setting, so the fixture redirects it for each test
 * and resets it afterwards.
 */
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

// The finale entered straight from the root's timeline with a dress-up record, its controls
// enabled; saved pictures go to the test's own folder.
class Finale : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    // The folder is only named here, not created, which lets a test take its absence as proof that
    // nothing was written.
    saved = out / "saved";
    runtime::system::SaveFile::setDirectory(saved);
  }
  void TearDown() override {
    runtime::system::SaveFile::setDirectory({});
    GameRun::TearDown();
  }
  // The record is stored before the jump so that it is in place when frame 8 is entered. The wait
  // of 1300 ms runs just past the moment the controls wake, at 1250 ms.
  void enter(std::vector<int> record) {
    root->state().wardrobe = std::move(record);
    root->gotoAndStop(8);
    ASSERT_TRUE(run("ms 1300"));
  }
  std::shared_ptr<runtime::display::DisplayObject> control(std::string_view name) const {
    return root->named<runtime::display::DisplayObject>({name});
  }
  bool controlsShown() const {
    for (std::string_view name : {"replay", "saveBtn", "mute_btn", "sbubble"}) {
      if (!control(name)->visible()) return false;
    }
    return true;
  }
  // The screen as the player sees it with the six controls left out.
  runtime::render::Image bareScreen() {
    for (std::string_view name : ::game::FinaleScreen::HIDDEN) {
      // A name in the list may have no object on the screen, hence the null check.
      if (const auto c = control(name)) c->setVisible(false);
    }
    run("frames 1\nshot bare");
    // Held as a separate image, so showing the controls again does not alter it.
    auto picture = host->player().picture();
    for (std::string_view name : ::game::FinaleScreen::HIDDEN) {
      if (const auto c = control(name)) c->setVisible(true);
    }
    run("frames 1");
    return picture;
  }
  fs::path saved;
};

TEST_F(Finale, TheDollWearsTheRecord) {
  // Every slot gets a value that differs from its starting one, so a mixed-up layer shows. The
  // entries go to hair, dress, hacc, acc2, acc and acc1 in that order: the fourth, 6, lands on
  // acc2 and the fifth, 2, on acc.
  enter({9, 7, 4, 6, 2, 5});
  const auto layer = [&](const char* name) { return root->named({"doll", name}); };
  const auto shoes = [&](const char* name) {
    return root->named<runtime::display::DisplayObject>({"doll", name})->visible();
  };
  EXPECT_EQ(layer("hair")->currentFrame(), 9);
  EXPECT_EQ(layer("bhair")->currentFrame(), 9);
  EXPECT_EQ(layer("dress")->currentFrame(), 7);
  EXPECT_EQ(layer("bdress")->currentFrame(), 7);
  EXPECT_EQ(layer("tdress")->currentFrame(), 7);
  EXPECT_EQ(layer("hacc")->currentFrame(), 4);
  EXPECT_EQ(layer("acc2")->currentFrame(), 6);
  EXPECT_EQ(layer("acc")->currentFrame(), 2);
  EXPECT_EQ(layer("acc1")->currentFrame(), 5);
  EXPECT_TRUE(shoes("shoe1"));
  EXPECT_FALSE(shoes("shoe"));

  // A finale reached without a record shows the starting look.
  root->gotoAndStop(7);
  enter({});
  EXPECT_EQ(layer("dress")->currentFrame(), 1);
  EXPECT_EQ(layer("acc")->currentFrame(), 10);
  EXPECT_EQ(layer("acc2")->currentFrame(), 10);
  EXPECT_TRUE(shoes("shoe"));
  EXPECT_FALSE(shoes("shoe1"));
}

// As the curtain rises the doll curtsies under falling petals to a chime; it is all over, and
// nothing of it left on the screen, when save and replay start listening.
TEST_F(Finale, ACelebrationThatEndsBeforeTheControlsWake) {
  root->state().wardrobe = {1, 1, 1, 10, 10, 1};
  const double start = now();
  root->gotoAndStop(8);
  const auto petals = root->named({::game::FinaleScreen::CELEBRATION});
  const auto doll = control("doll");
  ASSERT_TRUE(petals);
  // The resting pose has to be read before time advances, because the curtsy changes both values.
  const double restY = doll->y(), restScale = doll->scaleY();
  ASSERT_TRUE(run("ms 950\nshot celebration"));
  EXPECT_TRUE(petals->isPlaying());
  EXPECT_GT(petals->getBounds(petals->stage()).height, 100) << "petals in the air";
  // The y axis points down, so a larger y means the doll has sunk.
  EXPECT_GT(doll->y(), restY) << "curtsying";
  EXPECT_LT(doll->scaleY(), restScale);
  const auto chimes = plays(::game::FinaleScreen::CHIME);
  ASSERT_EQ(chimes.size(), 1u);
  EXPECT_NEAR(chimes[0].timeMs - start, ::game::GameRoot::CURTAIN_DELAY_SECONDS * 1000, 20);
  EXPECT_FALSE(listening({"replay"}));
  // The controls wake at 1.25 s; the celebration ended just before.
  ASSERT_TRUE(run("ms 290"));
  EXPECT_FALSE(listening({"replay"}));
  EXPECT_FALSE(petals->isPlaying());
  EXPECT_EQ(petals->currentFrame(), petals->totalFrames());
  EXPECT_TRUE(petals->getBounds(petals->stage()).isEmpty());
  EXPECT_DOUBLE_EQ(doll->y(), restY);
  EXPECT_DOUBLE_EQ(doll->scaleY(), restScale);
  ASSERT_TRUE(run("ms 60"));
  EXPECT_TRUE(listening({"replay"}));
  // Still a single chime after the whole celebration.
  EXPECT_EQ(plays(::game::FinaleScreen::CHIME).size(), 1u);
}

TEST_F(Finale, MutedTheCelebrationIsSilent) {
  // Must be set before entering, since the chime plays during the wait inside enter().
  root->state().soundPaused = true;
  enter({});
  EXPECT_TRUE(plays(::game::FinaleScreen::CHIME).empty());
}

TEST_F(Finale, SaveStoresThePictureWithoutTheControlsOnEveryClick) {
  enter({3, 5, 2, 7, 3, 4});
  // Both reference pictures are taken before the root is moved and scaled, so they show the game
  // at its normal place.
  const runtime::render::Image bare = bareScreen();
  run("shot finale");
  const runtime::render::Image withControls = host->player().picture();

  // Only a completed click saves.
  ASSERT_TRUE(run("down //saveBtn\nframes 1"));
  EXPECT_FALSE(fs::exists(saved / "plumerina.jpg"));
  ASSERT_TRUE(run("up //saveBtn\nframes 1"));
  ASSERT_TRUE(fs::exists(saved / "plumerina.jpg"));
  EXPECT_TRUE(controlsShown());
  const auto first = JpegFacts::read(saved / "plumerina.jpg");

  // The picture is the game's 800 x 600 area whatever the root's place and scale on the stage.
  root->setScaleX(0.5);
  root->setScaleY(0.7);
  root->setX(40);
  ASSERT_TRUE(run("tap //saveBtn\nframes 1"));
  ASSERT_TRUE(fs::exists(saved / "plumerina (2).jpg"));
  EXPECT_EQ(JpegFacts::read(saved / "plumerina.jpg"), first) << "the first picture was kept";
  EXPECT_TRUE(controlsShown());

  for (const char* name : {"plumerina.jpg", "plumerina (2).jpg"}) {
    SCOPED_TRACE(name);
    const auto bytes = JpegFacts::read(saved / name);
    const JpegFacts facts = JpegFacts::of(bytes);
    // 0xC0 is the JPEG marker for a baseline frame. Comparing with a one-element list also rules
    // out a second frame.
    EXPECT_EQ(facts.frameMarkers, std::vector<std::uint8_t>{0xC0}) << "baseline only";
    EXPECT_EQ(facts.width, 800);
    EXPECT_EQ(facts.height, 600);
    ASSERT_FALSE(facts.quantisation.empty());
    for (int q : facts.quantisation) ASSERT_EQ(q, 1) << "quality 100 quantises by 1";

    const runtime::render::Image picture = ImageDecoder().decode(bytes);
    ASSERT_EQ(picture.width(), 800);
    ASSERT_EQ(picture.height(), 600);
    // JPEG is lossy, so a small mean difference is allowed instead of equality. The narrower
    // region below keeps an error on the doll from being averaged away over the full picture.
    EXPECT_LT(meanDifference(picture, bare, 0, 0, 800, 600), 2.0);
    EXPECT_LT(meanDifference(picture, bare, 300, 30, 600, 500), 2.0) << "the doll";
    // Where the controls stand, the picture differs from the screen.
    for (std::string_view control : {"saveBtn", "replay", "sbubble", "mute_btn"}) {
      // Bounds relative to the root match the picture's coordinates even though the root is now
      // scaled and shifted on the stage. The loop variable hides the method of the same name,
      // hence the explicit this.
      const auto box = this->control(control)->getBounds(root.get());
      const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
      const int x1 = static_cast<int>(box.x + box.width), y1 = static_cast<int>(box.y + box.height);
      EXPECT_GT(meanDifference(picture, withControls, x0, y0, x1, y1), 20.0) << control;
    }
  }
}

// Content whose drawing fails once, when armed.
class FailingArt : public runtime::display::DisplayObject {
 public:
  void paintContent(cairo_t*) const override {
    if (armed) {
      // Cleared before throwing, so later paints succeed and the test can tell that the failing
      // paint took place. The flag is mutable because painting is const.
      armed = false;
      throw std::runtime_error("broken art");
    }
  }
  std::optional<runtime::geom::Rectangle> contentBounds() const override {
    return runtime::geom::Rectangle{0, 0, 10, 10};
  }
  mutable bool armed = false;
};

TEST_F(Finale, ControlsComeBackWhenThePictureFails) {
  enter({1, 1, 1, 10, 10, 1});
  const auto art = std::make_shared<FailingArt>();
  root->addChild(art);
  ASSERT_TRUE(run("frames 1"));
  // Armed only after the object has been through a normal frame, so that the failure falls in the
  // steps that follow the tap.
  art->armed = true;
  ASSERT_TRUE(run("tap //saveBtn\nframes 1"));
  EXPECT_FALSE(art->armed) << "the picture was drawn";
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_TRUE(controlsShown());

  // The facility refusing the picture.
  root->removeChild(art.get());
  // A plain file with this name makes it impossible to create a folder beneath it, so storing
  // fails although the drawing works.
  std::ofstream(out / "occupied") << "a file where the folder should be";
  runtime::system::SaveFile::setDirectory(out / "occupied" / "pictures");
  const std::size_t clicks = plays("clk").size();
  ASSERT_TRUE(run("tap //saveBtn\nframes 1"));
  // One more click sound shows that the button did react and that the save was attempted.
  EXPECT_EQ(plays("clk").size(), clicks + 1);
  EXPECT_TRUE(controlsShown());
  // Replay must still lead back to frame 2 after both failures.
  ASSERT_TRUE(run("tap //replay\nuntil /game frame 2 within 1000"));
}

}  // namespace
}  // namespace tests::game

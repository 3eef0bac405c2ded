#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Wardrobe.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/render/Image.h"
#include "tests/game/GameRun.h"
#include "tests/game/PixelDiff.h"

namespace tests::game {
namespace {

using ::game::Wardrobe;

// The dress-up screen entered straight from the root's timeline, its controls enabled.
class Dressup : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    root->gotoAndStop(6);
    ASSERT_TRUE(run("ms 1300"));
  }
  std::shared_ptr<runtime::display::MovieClip> doll() const { return root->named({"doll"}); }
  std::shared_ptr<runtime::display::MovieClip> item(const std::string& name) const {
    return root->named({"panel", name});
  }
  int frameOf(const std::string& layer) const {
    return root->named({"doll", layer})->currentFrame();
  }
  bool shown(const std::string& layer) const {
    return root->named<runtime::display::DisplayObject>({"doll", layer})->visible();
  }
  int sparkles() const { return root->named({"cont"})->numChildren(); }
  // The items of the panel in its order, by a test on each.
  template <class Test>
  std::vector<std::string> itemsWhere(Test test) const {
    std::vector<std::string> found;
    for (const char* kind : {"hair", "dress", "hacc", "acc"}) {
      for (int n = 2; n <= 9; ++n) {
        const std::string name = kind + std::to_string(n);
        if (test(*item(name))) found.push_back(name);
      }
    }
    return found;
  }
  std::vector<std::string> hiddenItems() const {
    return itemsWhere([](const runtime::display::MovieClip& tile) { return !tile.visible(); });
  }
  // The items whose worn mark shows.
  std::vector<std::string> markedItems() const {
    return itemsWhere([](const runtime::display::MovieClip& tile) {
      const auto mark = tile.getChildByName("worn");
      return mark && mark->visible();
    });
  }
};

TEST_F(Dressup, EntryShowsTheStartingLook) {
  EXPECT_EQ(root->state().wardrobe, (std::vector<int>{1, 1, 1, 10, 10, 1}));
  EXPECT_EQ(Wardrobe::record(*doll()), root->state().wardrobe);
  EXPECT_EQ(frameOf("bhair"), 1);
  EXPECT_EQ(frameOf("tdress"), 1);
  EXPECT_TRUE(shown("shoe"));
  EXPECT_FALSE(shown("shoe1"));
  EXPECT_TRUE(hiddenItems().empty());
  EXPECT_TRUE(markedItems().empty());
  EXPECT_EQ(root->state().highlight.color, 0xF5B022u);
  EXPECT_EQ(root->state().highlight.strength, 5);
  EXPECT_EQ(root->state().highlight.quality, 5);
}

struct Case {
  const char* what;
  std::vector<std::string> presses;  // "reset" presses reset
  std::vector<int> record;
  // The items marked as worn afterwards, in the panel's order.
  std::vector<std::string> marked;
  bool secondShoes = false;
  // How many of the presses took a worn item off.
  int takenOff = 0;
};

// Every worn item is marked and stays on the panel; a press on a worn item takes it off; the
// layers keep their rules of what is worn together.
TEST_F(Dressup, PressesPutItemsOnAndTakeWornItemsOff) {
  const std::vector<Case> cases = {
      {"neck and hand worn together", {"acc6", "acc2"}, {1, 1, 1, 6, 2, 1}, {"acc2", "acc6"}},
      {"3 replaces 2 but not 6", {"acc6", "acc2", "acc3"}, {1, 1, 1, 6, 3, 1}, {"acc3", "acc6"}},
      {"4 and 5 share the waist", {"acc4", "acc5"}, {1, 1, 1, 10, 10, 5}, {"acc5"}},
      {"three accessories at once",
       {"acc9", "acc8", "acc4"},
       {1, 1, 1, 8, 9, 4},
       {"acc4", "acc8", "acc9"}},
      {"a worn accessory pressed again comes off",
       {"acc6", "acc2", "acc6"},
       {1, 1, 1, 10, 2, 1},
       {"acc2"},
       false,
       1},
      {"another hairstyle in place of the first",
       {"hair3", "hair5"},
       {5, 1, 1, 10, 10, 1},
       {"hair5"}},
      {"a worn hairstyle pressed again comes off",
       {"hair3", "hair3"},
       {1, 1, 1, 10, 10, 1},
       {},
       false,
       1},
      {"dress 7 brings its shoes", {"dress7"}, {1, 7, 1, 10, 10, 1}, {"dress7"}, true},
      {"dress 7 taken off takes its shoes",
       {"dress7", "dress7"},
       {1, 1, 1, 10, 10, 1},
       {},
       false,
       1},
      {"another dress the first shoes", {"dress7", "dress3"}, {1, 3, 1, 10, 10, 1}, {"dress3"}},
      {"one of each category",
       {"hair9", "dress7", "hacc4", "acc7"},
       {9, 7, 4, 7, 10, 1},
       {"hair9", "dress7", "hacc4", "acc7"},
       true},
      {"reset brings the starting look",
       {"hair2", "dress7", "hacc8", "acc6", "acc3", "acc5", "reset"},
       {1, 1, 1, 10, 10, 1},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script;
    int itemPresses = 0;
    for (const std::string& press : c.presses) {
      script += press == "reset" ? "tap //rsrbtn\n" : "tap //panel/" + press + "\n";
      itemPresses += press != "reset";
    }
    const int before = sparkles();
    const std::size_t onBefore = plays("itemOn").size(), offBefore = plays("itemOff").size();
    ASSERT_TRUE(run(script + "frames 1"));
    EXPECT_EQ(root->state().wardrobe, c.record);
    EXPECT_EQ(Wardrobe::record(*doll()), c.record);
    EXPECT_EQ(frameOf("bhair"), c.record[0]);
    EXPECT_EQ(frameOf("bdress"), c.record[1]);
    EXPECT_EQ(frameOf("tdress"), c.record[1]);
    EXPECT_EQ(markedItems(), c.marked);
    EXPECT_TRUE(hiddenItems().empty());
    EXPECT_EQ(shown("shoe1"), c.secondShoes);
    EXPECT_EQ(shown("shoe"), !c.secondShoes);
    // A sparkle and the putting-on sound for each item put on, the taking-off sound otherwise.
    EXPECT_EQ(sparkles() - before, itemPresses - c.takenOff);
    EXPECT_EQ(plays("itemOn").size() - onBefore,
              static_cast<std::size_t>(itemPresses - c.takenOff));
    EXPECT_EQ(plays("itemOff").size() - offBefore, static_cast<std::size_t>(c.takenOff));
    ASSERT_TRUE(run("tap //rsrbtn\nframes 1"));
  }
}

TEST_F(Dressup, EveryPressLeavesASparkleThatEndsByItself) {
  ASSERT_TRUE(run("tap //panel/acc6\ntap //panel/acc7\ntap //panel/acc6\ntap //panel/hair4"));
  // acc7 took acc6's place, so acc6 went on again.
  const auto cont = root->named({"cont"});
  // Four presses of three different items give four sparkles: pressing acc6 again adds another
  // one.
  ASSERT_EQ(cont->numChildren(), 4);
  const auto first = std::dynamic_pointer_cast<runtime::display::MovieClip>(cont->getChildAt(0));
  EXPECT_EQ(first->x(), 190);
  EXPECT_EQ(first->y(), 135);
  const auto last = std::dynamic_pointer_cast<runtime::display::MovieClip>(cont->getChildAt(3));
  EXPECT_EQ(last->x(), 196);
  EXPECT_EQ(last->y(), 86);
  // After two seconds the clips have stopped on an empty last frame but remain children, so the
  // count below is still 4.
  ASSERT_TRUE(run("ms 2000"));
  for (const auto& child : cont->children()) {
    const auto clip = std::dynamic_pointer_cast<runtime::display::MovieClip>(child);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
    EXPECT_EQ(clip->getBounds(nullptr).width, 0) << "the last frame shows nothing";
  }
  EXPECT_EQ(cont->numChildren(), 4);
}

// Every tile is a touch target of 56 pixels or more with its item drawn inside, clear of its
// edges, on a tint that white items stand out against.
TEST_F(Dressup, TilesAreBigEnoughAndHoldTheirItems) {
  // Taken before any tile is changed, and used only for reading the tints.
  const runtime::render::Image screen = host->player().picture();
  for (const char* kind : {"hair", "dress", "hacc", "acc"}) {
    for (int n = 2; n <= 9; ++n) {
      const std::string name = kind + std::to_string(n);
      SCOPED_TRACE(name);
      const auto tile = item(name);
      // Child 0 is the tile's background and the rest make up the item, so at least two children
      // are needed.
      ASSERT_GT(tile->numChildren(), 1);
      const auto box = tile->getChildAt(0)->getBounds(tile->stage());
      EXPECT_GE(box.width, 56);
      EXPECT_GE(box.height, 56);
      const runtime::render::Image dressed = host->player().picture();
      // Hiding everything but the background makes the item the only difference between the two
      // pictures, and the changed area is then where it really draws. The children are shown again
      // before the next tile is measured.
      for (int i = 1; i < tile->numChildren(); ++i) tile->getChildAt(i)->setVisible(false);
      const runtime::render::Image bare = host->player().picture();
      for (int i = 1; i < tile->numChildren(); ++i) tile->getChildAt(i)->setVisible(true);
      const auto art = changedArea(bare, dressed);
      EXPECT_GT(art.width * art.height, 200) << "the item shows";
      // A margin of 3 pixels on each side: in a tile from x 100 to 156 the item must stay between
      // 103 and 153.
      EXPECT_GE(art.left(), box.left() + 3);
      EXPECT_GE(art.top(), box.top() + 3);
      EXPECT_LE(art.right(), box.right() - 3);
      EXPECT_LE(art.bottom(), box.bottom() - 3);
      // The tint a little inside the tile's left edge, halfway down.
      const std::uint32_t tint = screen.pixel32(static_cast<int>(box.left() + 6),
                                                static_cast<int>(box.top() + box.height / 2));
      int darkest = 255;
      // Takes the smallest of the three low colour bytes. White gives 255 and fails, while
      // 0xFFE0F0 gives 224 and just passes.
      for (int shift : {0, 8, 16}) darkest = std::min<int>(darkest, (tint >> shift) & 0xFF);
      EXPECT_LT(darkest, 225) << std::hex << tint;
    }
  }
}

// The sparkles of every kind of change land beside the face, not on the eyes or the mouth.
TEST_F(Dressup, SparklesLandOffTheFace) {
  const auto cont = root->named({"cont"});
  const auto face = root->named({"doll", "doll"});
  for (const auto& slot : Wardrobe::SLOT) {
    // Slot positions are local to the sparkle container and must be turned into stage coordinates
    // before hit testing.
    const auto at = cont->localToGlobal(slot.sparkle);
    // The last argument selects the test: true checks the drawn shape of the face, false only the
    // bounding box of the doll.
    EXPECT_FALSE(face->hitTestPoint(at.x, at.y, true)) << "on the face: " << at.x << "," << at.y;
    EXPECT_TRUE(doll()->hitTestPoint(at.x, at.y, false))
        << "near the doll: " << at.x << "," << at.y;
  }
}

TEST_F(Dressup, HoverGlowsAndResetKeepsTheMakeup) {
  ASSERT_TRUE(run("move //panel/dress4\nframes 1"));
  ASSERT_EQ(item("dress4")->filters().size(), 1u);
  EXPECT_EQ(item("dress4")->filters()[0], root->state().highlight);
  ASSERT_TRUE(run("move 5 5\nframes 1"));
  EXPECT_TRUE(item("dress4")->filters().empty());
  // Pressed while glowing, it stays on the panel, marked, and loses the glow with the pointer.
  ASSERT_TRUE(run("move //panel/dress4\ntap //panel/dress4\nms 300\nshot sparkle\nframes 1"));
  EXPECT_TRUE(item("dress4")->visible());
  EXPECT_EQ(markedItems(), std::vector<std::string>{"dress4"});
  ASSERT_TRUE(run("move 5 5\ntap //panel/dress5\nframes 1"));
  EXPECT_TRUE(item("dress4")->filters().empty());
  EXPECT_EQ(markedItems(), std::vector<std::string>{"dress5"});

  const auto eyeShadow = root->named({"doll", "doll", "eshade"});
  ASSERT_TRUE(eyeShadow);
  eyeShadow->gotoAndStop(3);
  ASSERT_TRUE(run("tap //panel/hair6\ntap //rsrbtn\nframes 1"));
  EXPECT_EQ(eyeShadow->currentFrame(), 3);
}

TEST_F(Dressup, DoneLeavesOnceAndTheItemsGoDeaf) {
  ASSERT_TRUE(run("tap //panel/hacc2\ntap //dnbtn\ntap //dnbtn\ntap //panel/hacc3\nms 600"));
  EXPECT_EQ(root->currentFrame(), 7);
  EXPECT_EQ(root->state().wardrobe, (std::vector<int>{1, 1, 2, 10, 10, 1}));
  EXPECT_EQ(plays("done").size(), 1u);
}

}  // namespace
}  // namespace tests::game

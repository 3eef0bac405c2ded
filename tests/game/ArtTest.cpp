#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/extensions/AdNetworkBanner.h"
#include "runtime/system/Files.h"
#include "runtime/system/SaveFile.h"
#include "tests/game/MakeupRun.h"
#include "tests/game/PixelDiff.h"

namespace tests::game {
namespace {

using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::geom::Rectangle;
using runtime::render::Image;

constexpr double SCREEN_WIDTH = 800;

// Where the kit's default banner ("TOP-CENTER", the standard size) covers the game on the
// design's own screen.
Rectangle bannerBand() {
  const auto size = runtime::extensions::AdNetworkBanner::sizeOf("BANNER");
  // Centred along the top edge: a width of 320 would give a band from x 240 to 560.
  return {(SCREEN_WIDTH - size.width) / 2, 0, size.width, size.height};
}

// Where it covers the design at its largest: on a landscape phone (1280 x 720 at density 2, the
// design shown 1.2 times) its 640 x 100 pixels are 533 x 83 units; the band keeps a margin round
// that.
Rectangle phoneBannerBand() {
  const auto size = runtime::extensions::AdNetworkBanner::sizeOf("BANNER");
  constexpr double PHONE_DENSITY = 2, PHONE_SCALE = 1.2, MARGIN = 4;
  const double width = size.width * PHONE_DENSITY / PHONE_SCALE + 2 * MARGIN;
  const double height = size.height * PHONE_DENSITY / PHONE_SCALE + 2 * MARGIN;
  return {(SCREEN_WIDTH - width) / 2, 0, width, height};
}

struct Shown {
  std::string path;
  DisplayObject* object;
  bool important;  // a text, part of something that takes taps, or part of the doll
};

// What the player sees of a screen: every shown drawing and text, by its instance path, except
// the backdrops (drawings as wide as the screen: backgrounds and the curtain).
void collectShown(DisplayObject& object, const std::string& path, bool insideImportant,
                  std::vector<Shown>& out) {
  if (!object.visible() || object.alpha() == 0 || object.maskedObject()) return;
  const std::string here = path + "/" + (object.name().empty() ? "?" : object.name());
  const bool important = insideImportant || object.name() == "doll" ||
                         object.hasEventListener(runtime::events::MouseEvent::CLICK) ||
                         object.hasEventListener(runtime::events::MouseEvent::MOUSE_DOWN);
  auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
  if (container && container->numChildren() > 0) {
    for (const auto& child : container->children()) collectShown(*child, here, important, out);
    return;
  }
  const Rectangle bounds = object.getBounds(object.stage());
  const bool text = dynamic_cast<const runtime::display::TextField*>(&object) != nullptr;
  if (bounds.isEmpty() || (!text && bounds.width >= SCREEN_WIDTH)) return;
  out.push_back({here, &object, text || important});
}

class GameArt : public GameRun {
 protected:
  // Fails for every shown drawing or text of the game that shows in the banner's band, and for
  // every text, control or piece of the doll in the wider band it covers on a landscape phone
  // (scenery and the panels behind controls may reach into that).
  void expectBandFree(const std::string& screen) {
    SCOPED_TRACE(screen);
    std::vector<Shown> shown;
    collectShown(*root, "", false, shown);
    ASSERT_FALSE(shown.empty());
    for (const auto& [path, object, important] : shown) {
      const Rectangle band = important ? phoneBannerBand() : bannerBand();
      // Bounds can be generous; what the object draws decides.
      if (!object->getBounds(object->stage()).intersects(band)) continue;
      const Rectangle drawn = drawnArea(*host, *object);
      EXPECT_FALSE(drawn.intersects(band)) << path << " draws at " << drawn.x << "," << drawn.y
                                           << " " << drawn.width << "x" << drawn.height;
    }
  }
};

TEST_F(GameArt, TheBannerBandStaysFreeOnEveryScreen) {
  ASSERT_TRUE(run("frames 2\nms 1"));
  expectBandFree("title");
  ASSERT_TRUE(run("tap //start_btn\nuntil /game frame 3 within 1000\nms 2800"));
  expectBandFree("story, first page");
  ASSERT_TRUE(run("tap //sbubble/nxtbtn\nms 1550"));
  expectBandFree("story, second page");
  ASSERT_TRUE(run("tap /game/nxtbtn\nuntil /game frame 4 within 1000\nms 1900"));
  expectBandFree("level select");
  ASSERT_TRUE(run("tap //lbtn1\nuntil /game frame 5 within 1000\nms 1300"));
  expectBandFree("makeup");
  ASSERT_TRUE(run("tap //facc1\nms 1020\ntap //eshad2\nmove 420 330"));
  expectBandFree("makeup with a colour picked");
  ASSERT_TRUE(
      run("tap //nxtfbtn\nuntil /game frame 4 within 1000\nms 1900\ntap //lbtn2\n"
          "until /game frame 6 within 1000\nms 1300"));
  expectBandFree("dress-up");
  ASSERT_TRUE(run("tap //hair5\ntap //dress3\ntap //hacc5\ntap //acc9\ntap //acc6\nms 600"));
  expectBandFree("dress-up, dressed");
  // The tallest hair and crown of the panel (the wand, the tallest of all, is on already).
  ASSERT_TRUE(run("tap //hair8\ntap //hacc6\nms 600"));
  expectBandFree("dress-up, the tallest items on");
  ASSERT_TRUE(run("tap //dnbtn\nuntil /game frame 7 within 1000\nms 1300"));
  expectBandFree("transition");
  ASSERT_TRUE(run("tap //nexttbtn\nuntil /game frame 8 within 1000\nms 1300"));
  expectBandFree("finale");
  runtime::system::SaveFile::setDirectory(out / "saved");
  runtime::system::Files::setStorageDirectory(out / "storage");
  EXPECT_TRUE(run("tap //saveBtn\nms 100\ntap //galleryBtn"));
  expectBandFree("gallery");
  EXPECT_TRUE(run("tap //thumb0"));
  expectBandFree("gallery, a picture full size");
  runtime::system::SaveFile::setDirectory({});
  runtime::system::Files::setStorageDirectory({});
}

class MakeupArt : public MakeupRun {};

// Every look, with every piece painted, shows its whole drawing: nothing of it lies outside the
// pieces that reveal it.
TEST_F(MakeupArt, EveryLookLiesUnderItsPieces) {
  for (const char* name : {"eshade", "elash1", "lips", "elsh1"}) {
    const auto clip = look(name);
    ASSERT_TRUE(clip) << name;
    for (int frame = 2; frame <= clip->totalFrames(); ++frame) {
      SCOPED_TRACE(std::string(name) + " look " + std::to_string(frame));
      clip->gotoAndStop(frame);
      clip->hideUnfinishedMarks();
      const auto drawing = clip->getChildByName("lp");
      ASSERT_TRUE(drawing);
      const auto face = root->named({"doll"});
      const Rectangle region = face->getBounds(face->stage());
      clip->setVisible(false);
      const Image bare = screen();
      clip->setVisible(true);
      const auto masks = clip->maskPieces();
      const auto hits = clip->hitPieces();
      for (int i = 0; i < clip->pieceCount(); ++i)
        masks->getChildAt(i)->setX(hits->getChildAt(i)->x());
      const Image painted = screen();
      drawing->setMask(nullptr);
      masks->setVisible(false);
      const Image whole = screen();
      const int drawn = changedPixels(bare, whole, region);
      EXPECT_GT(drawn, 150) << "the look draws almost nothing";
      // Antialiased rims aside.
      EXPECT_LE(changedPixels(painted, whole, region), drawn / 40)
          << "of " << drawn << " pixels of the look";
      masks->setVisible(true);
      drawing->setMask(masks);
    }
  }
}

}  // namespace
}  // namespace tests::game

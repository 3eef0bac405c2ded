#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/game/MakeupRun.h"
#include "tests/game/PixelDiff.h"

namespace tests::game {
namespace {

using runtime::geom::Rectangle;
using runtime::render::Image;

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
      clip->hideGuides();
      clip->hideMarking();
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

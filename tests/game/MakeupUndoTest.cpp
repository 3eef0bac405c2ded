#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/MakeupRun.h"
#include "tests/game/PixelDiff.h"

namespace tests::game {
namespace {

using ::game::MakeupHistory;
using ::game::MakeupScreen;
using runtime::geom::Point;
using runtime::render::Image;

class MakeupUndo : public MakeupRun {
 protected:
  // The screen without the brushes, which follow the pointer.
  Image face() {
    std::vector<std::pair<std::shared_ptr<runtime::display::MovieClip>, bool>> brushes;
    for (int n = 1; n <= 5; ++n) {
      const auto brush = root->named({"brush" + std::to_string(n)});
      brushes.emplace_back(brush, brush->visible());
      brush->setVisible(false);
    }
    Image picture = screen();
    for (const auto& [brush, visible] : brushes) brush->setVisible(visible);
    return picture;
  }
  // Pixels changed on the doll's face (200 x 220 around the doll's origin).
  int changedOnFace(const Image& before, const Image& after) const {
    const auto doll = root->named({"doll"});
    const Point topLeft = doll->localToGlobal({-100, -110});
    const Point bottomRight = doll->localToGlobal({100, 110});
    return changedPixels(
        before, after,
        {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y});
  }
  void undo() { run("move //undobtn\ntap //undobtn"); }
  std::vector<Point> lipsStroke() const {
    std::vector<Point> points = {{520, 336}};
    for (int i = 0; i < 5; ++i) points.push_back(piece("lips", i));
    return points;
  }
};

TEST_F(MakeupUndo, TakesBackAStrokeAndAColourPickByThePixels) {
  const Image bare = face();
  EXPECT_EQ(root->named({"undobtn"})->alpha(), MakeupScreen::UNDO_IDLE_ALPHA);
  ASSERT_TRUE(pick(4, "slips2"));
  const Image picked = face();
  ASSERT_TRUE(stroke(lipsStroke()));
  // The category press, which is no step, hides the guides of the started look.
  run("move //facc4\ntap //facc4");
  const Image painted = face();
  ASSERT_GT(changedOnFace(picked, painted), 200);
  run("tap //slips5");
  const Image repicked = face();
  EXPECT_EQ(look("lips")->currentFrame(), 5);
  EXPECT_EQ(root->named({"undobtn"})->alpha(), 1);

  // The pick: the first colour comes back with exactly its painted pieces, and the brush of the
  // colour taken back is put down.
  undo();
  EXPECT_EQ(look("lips")->currentFrame(), 2);
  EXPECT_EQ(root->state().makeup.choices[3], 2);
  EXPECT_FALSE(root->state().makeup.brushHeld);
  EXPECT_EQ(unpainted("lips"),
            (std::vector<bool>{false, false, false, false, false, true, true, true, true, true}));
  EXPECT_EQ(root->state().makeup.painted.lips, 5);
  EXPECT_EQ(changedOnFace(painted, face()), 0);
  EXPECT_GT(changedOnFace(repicked, face()), 200);
  // The stroke.
  undo();
  EXPECT_EQ(unpainted("lips"), std::vector<bool>(10, true));
  EXPECT_EQ(changedOnFace(picked, face()), 0);
  run("expect //hnt visible");
  // The first pick, and then nothing more to take back: no sound.
  undo();
  EXPECT_EQ(look("lips")->currentFrame(), 1);
  EXPECT_EQ(root->state().makeup.choices[3], 1);
  EXPECT_EQ(changedOnFace(bare, face()), 0);
  run("expect //hnt hidden");
  const std::size_t undone = plays(MakeupScreen::UNDO_SOUND).size();
  undo();
  EXPECT_EQ(plays(MakeupScreen::UNDO_SOUND).size(), undone);
  EXPECT_EQ(root->named({"undobtn"})->alpha(), MakeupScreen::UNDO_IDLE_ALPHA);
}

TEST_F(MakeupUndo, ResetsAndBlushStrokesComeBackAndTheRecordFollows) {
  ASSERT_TRUE(pick(3, "rouge4"));
  const Point r1 = at(*look<::game::BlushLook>("rouge")->cheek(1));
  ASSERT_TRUE(stroke({r1, {r1.x + 1, r1.y}, r1, {r1.x + 1, r1.y}}));
  ASSERT_TRUE(pick(1, "eshad3"));
  ASSERT_TRUE(stroke({{520, 336}, piece("eshade", 2)}));
  // A press with the brush that paints nothing is no step.
  ASSERT_TRUE(stroke({{520, 336}}));
  run("move //facc3\ntap //facc3\nmove //rstbtn\ntap //rstbtn");
  EXPECT_EQ(look<::game::Look>("rouge")->currentFrame(), 1);
  undo();
  EXPECT_EQ(look<::game::Look>("rouge")->currentFrame(), 4);
  EXPECT_NEAR(look<::game::BlushLook>("rouge")->cheek(1)->alpha(), 0.3, 1e-9);
  EXPECT_EQ(root->state().makeup.choices[2], 4);
  // The eye shadow's stroke.
  undo();
  EXPECT_TRUE(unpainted("eshade")[2]);
  EXPECT_EQ(look("eshade")->currentFrame(), 3);
  run("move 712 532\ntap //nxtfbtn\nuntil /game frame 4 within 1000");
  const auto& record = root->state().makeup;
  EXPECT_EQ(record.eyeShadow, std::vector<double>(10, 0));
  ASSERT_EQ(record.blush.size(), 2u);
  EXPECT_NEAR(record.blush[0], 0.3, 1e-9);
  EXPECT_EQ(record.choices[0], 3);
  EXPECT_EQ(record.choices[2], 4);
}

TEST_F(MakeupUndo, KeepsTheLatestTwentySteps) {
  const char* colours[] = {"slips2", "slips3"};
  for (int i = 0; i < 22; ++i)
    ASSERT_TRUE(run("move //facc4\ntap //facc4\nms 1020\ntap //" + std::string(colours[i % 2])));
  for (std::size_t i = 0; i < MakeupHistory::LIMIT; ++i) undo();
  // Back to the second pick, the first being beyond the limit.
  EXPECT_EQ(look("lips")->currentFrame(), 3);
  // Each step taken back says so; past the limit nothing sounds.
  EXPECT_EQ(plays(MakeupScreen::UNDO_SOUND).size(), MakeupHistory::LIMIT);
  undo();
  EXPECT_EQ(plays(MakeupScreen::UNDO_SOUND).size(), MakeupHistory::LIMIT);
  EXPECT_EQ(look("lips")->currentFrame(), 3);
}

}  // namespace
}  // namespace tests::game

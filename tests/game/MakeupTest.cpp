/*
 * Plays the makeup screen through scripted pointer moves and checks what picks, strokes and resets
 * leave behind in the looks, the makeup record, the sounds and the picture. MakeupRun has already
 * brought the game to this screen, where pick() puts a brush in the pointer's hand and stroke()
 * drags it over a look's hit pieces. A painted hit piece turns invisible, so its visibility tells
 * what has been painted, and screenshots confirm this by pixels. Two tests go on to the dressup
 * screen, where a second doll is dressed from the record.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "runtime/events/MouseEvent.h"
#include "tests/game/MakeupRun.h"
#include "tests/game/PixelDiff.h"

namespace tests::game {
namespace {

using ::game::BlushLook;
using ::game::GameRoot;
using ::game::MakeupRecord;
using ::game::MakeupScreen;
using ::game::PaintLook;
using runtime::geom::Point;
using runtime::render::Image;

// One row for paintInTwoStrokes: the palette to open, the colour button in it, the clip on the
// doll that takes the colour, and the record's count for that look.
struct Category {
  int number;
  // Must end in the digit of the frame the look goes to: "eshad3" puts its look on frame 3.
  std::string item;
  std::string look;
  // A pointer to member, so that one routine can read a different counter of the same record for
  // each row.
  int MakeupRecord::Counters::*counter;
  // The pieces painted by the first stroke; the others stay bare until the second.
  std::vector<int> first;
};

// Pixels that differ clearly between two pictures in the central half of an object's stage
// bounds.
int changed(const Image& before, const Image& after, const runtime::display::DisplayObject& o) {
  // A quarter is cut off on every side, so an object of 40 by 20 is compared over the 20 by 10 in
  // its middle. Paint that merely reaches over the edge from a neighbouring piece then does not
  // count.
  const auto b = o.getBounds(o.stage());
  return changedPixels(before, after,
                       {b.x + b.width / 4, b.y + b.height / 4, b.width / 2, b.height / 2});
}

// Adds the two long sequences the tests share: the full check of one category, and the way from
// the makeup screen to the later doll.
class Makeup : public MakeupRun {
 protected:
  // Picks the colour, paints the first pieces, then the rest, checking the pictures each time.
  void paintInTwoStrokes(const Category& c) {
    // Names the look in a failure message, since the same checks run for several looks in one
    // test.
    SCOPED_TRACE(c.look);
    ASSERT_TRUE(pick(c.number, c.item));
    const auto clip = look(c.look);
    EXPECT_EQ(clip->currentFrame(), std::stoi(c.item.substr(c.item.size() - 1)));
    EXPECT_EQ(root->state().makeup.brushHeld, true);
    // A held brush follows the pointer, so the pointer goes to the same far spot before each
    // picture; otherwise the brush itself would show up as a difference.
    run("move 400 20\nexpect //hnt visible");
    const Image bare = screen();
    // The first point only takes the press. The pieces are reached by the moves that follow it
    // with the button down.
    std::vector<Point> points = {{520, 336}};
    for (int i : c.first) points.push_back(piece(c.look, i));
    ASSERT_TRUE(stroke(points));
    run("move 400 20\nshot " + c.look + "-first");
    const Image first = screen();
    const auto hits = clip->hitPieces();
    for (int i = 0; i < hits->numChildren(); ++i) {
      // The expectation holds both ways: a piece in the list must be hidden and show changed
      // pixels, and a piece outside it must still be visible and show none in its central half.
      const bool painted = std::find(c.first.begin(), c.first.end(), i) != c.first.end();
      EXPECT_EQ(!hits->getChildAt(i)->visible(), painted) << "piece " << i;
      EXPECT_EQ(changed(bare, first, *hits->getChildAt(i)) > 0, painted) << "piece " << i;
    }
    EXPECT_EQ(root->state().makeup.painted.*c.counter, static_cast<int>(c.first.size()));
    // The hint stays as long as some pieces are bare.
    run("expect //hnt visible");
    // The second stroke passes over all the pieces, the painted ones too. The counter must end at
    // the number of pieces, so a piece gone over twice counts once: for the lips 5 after the first
    // stroke and 10, not 15, after this one.
    points = {{520, 336}};
    for (int i = 0; i < hits->numChildren(); ++i) points.push_back(piece(c.look, i));
    ASSERT_TRUE(stroke(points));
    EXPECT_EQ(root->state().makeup.painted.*c.counter, hits->numChildren());
    run("move 400 20\nexpect //hnt hidden\nshot " + c.look + "-done");
    // The names cover the guides of several looks. A look need not have them all, so a missing
    // child passes as well as a hidden one.
    for (const char* guide : {"ou", "ou1", "ou2", "eou1", "el"}) {
      const auto g = clip->getChildByName(guide);
      EXPECT_TRUE(!g || !g->visible()) << guide;
    }
    // Compared with the bare picture and not with the first stroke's, so that the pieces painted
    // in either stroke must differ.
    const Image done = screen();
    for (int i = 0; i < hits->numChildren(); ++i)
      EXPECT_GT(changed(bare, done, *hits->getChildAt(i)), 0) << "piece " << i;
  }

  // Frame 4 is the screen with the level buttons and frame 6 the one the second level opens. The
  // waits in between give each screen time to enable its controls. The result is that of the whole
  // script, so callers assert on it before looking at the later doll.
  bool toDressup() {
    return run(
        "move 712 532\ntap //nxtfbtn\nuntil /game frame 4 within 1000\nms 1900\n"
        "tap //lbtn2\nuntil /game frame 6 within 1000\nms 1300");
  }
};

// The looks pile up on one face, which is why the routine takes a new bare picture for each
// category. Category 3 is absent because the blush fills by alpha and not by pieces; the next test
// covers it.
TEST_F(Makeup, PaintsEachLookWhereTheStrokesPass) {
  run("shot makeup-start");
  paintInTwoStrokes({1, "eshad3", "eshade", &MakeupRecord::Counters::eyeShadow, {0, 1, 2, 3, 4}});
  paintInTwoStrokes({2, "elash2", "elash1", &MakeupRecord::Counters::eyelashes, {0, 1, 2}});
  paintInTwoStrokes({4, "slips4", "lips", &MakeupRecord::Counters::lips, {0, 1, 2, 3, 4}});
  paintInTwoStrokes({5, "elin3", "elsh1", &MakeupRecord::Counters::facePaint, {0, 1, 2, 3}});
  run("move 400 20\nshot makeup-all");
}

// Each move with the button down over a cheek adds a tenth to its alpha, and the press itself adds
// nothing.
TEST_F(Makeup, BlushFillsByTenthsAndIsFullAtTheEleventhMove) {
  ASSERT_TRUE(pick(3, "rouge2"));
  const auto blush = look<BlushLook>("rouge");
  const Point r1 = at(*blush->cheek(1));
  // A press without a move paints nothing.
  run("move " + pos(r1) + "\ndown " + pos(r1) + "\nup " + pos(r1));
  EXPECT_EQ(blush->cheek(1)->alpha(), 0);
  run("move " + pos(r1) + "\ndown " + pos(r1));
  // The remainder shifts x by 1, 2, 0, 1 and so on, so each move goes to a new point while staying
  // on the cheek.
  for (int move = 1; move <= 10; ++move) run("move " + pos({r1.x + move % 3, r1.y}));
  // Ten additions of 0.1 in double precision come to 0.9999999999999999 and not to 1, so the cheek
  // is not yet full and its guide is still shown.
  EXPECT_LT(blush->cheek(1)->alpha(), 1);
  EXPECT_NEAR(blush->cheek(1)->alpha(), 1, 1e-9);
  run("expect //ro1 visible");
  // The eleventh move, which brings the alpha to exactly 1.
  run("move " + pos(r1));
  EXPECT_EQ(blush->cheek(1)->alpha(), 1);
  // A further move must not push the alpha beyond 1. By now the guide has passed from the first
  // cheek to the second.
  run("move " + pos({r1.x + 1, r1.y}) + "\nexpect //ro1 hidden\nexpect //ro2 visible");
  EXPECT_EQ(blush->cheek(1)->alpha(), 1);
  EXPECT_EQ(root->state().makeup.painted.blush, 1);
  EXPECT_EQ(blush->cheek(2)->alpha(), 0);
  const Point r2 = at(*blush->cheek(2));
  // The button is still down from the first cheek, so both cheeks are filled in one stroke. Eleven
  // moves are needed here for the same reason as above.
  for (int move = 0; move < 11; ++move) run("move " + pos({r2.x - move % 2, r2.y}));
  run("up " + pos(r2) + "\nmove 400 20\nexpect //ro2 hidden\nexpect //hnt hidden\nshot blush");
  EXPECT_EQ(root->state().makeup.painted.blush, 2);
  // Moves after the stroke paint nothing.
  blush->cheek(2)->setAlpha(0.5);
  // A full cheek stays at 1 and would hide a stray tenth; from 0.5 it would show.
  run("move " + pos(r2));
  EXPECT_EQ(blush->cheek(2)->alpha(), 0.5);
}

// The slide is over after 1020 ms. Until then neither the category buttons nor the colours listen.
TEST_F(Makeup, PaletteSlidesInWhileTheCategoryButtonsAreDeaf) {
  // The second tap falls about half way through the slide and must be lost: the palette stays on
  // frame 2, that of the first tap.
  run("move 400 20\ntap //facc2\nms 500\ntap //facc4");
  const auto palette = root->named({"ipn"});
  EXPECT_EQ(palette->currentFrame(), 2);
  EXPECT_LT(palette->x(), MakeupScreen::PALETTE_X);
  EXPECT_FALSE(listening({"facc1"}));
  EXPECT_FALSE(listening({"ipn", "elash2"}));
  run("ms 520");
  EXPECT_DOUBLE_EQ(palette->x(), MakeupScreen::PALETTE_X);
  EXPECT_TRUE(listening({"facc1"}));
  EXPECT_TRUE(listening({"ipn", "elash2"}));
  EXPECT_TRUE(listening({"ipn", "rstbtn"}));
  // With the palette in place another category is shown at once, without a second slide to wait
  // for. Frame 2 marks the button of the shown category and frame 1 the others.
  run("tap //facc4\nexpect //ipn frame 4\nexpect //facc4 frame 2\nexpect //facc2 frame 1");
  EXPECT_TRUE(listening({"ipn", "slips5"}));
}

TEST_F(Makeup, ColourChangesRestartTheLook) {
  ASSERT_TRUE(pick(4, "slips2"));
  ASSERT_TRUE(stroke({{520, 336}, piece("lips", 0), piece("lips", 1)}));
  EXPECT_EQ(root->state().makeup.painted.lips, 2);
  // The same colour picked again starts afresh (the category press drops the brush first).
  run("move //facc4\ntap //facc4\ntap //slips2");
  // Picking a colour clears the count and the pieces even when the colour is the one already worn.
  EXPECT_EQ(root->state().makeup.painted.lips, 0);
  EXPECT_EQ(unpainted("lips"), std::vector<bool>(10, true));
  ASSERT_TRUE(stroke({{520, 336}, piece("lips", 0)}));
  // A press with the brush on the current colour only starts a stroke; on another colour it
  // switches to it.
  const Point current = at(*root->named({"ipn", "slips2"}));
  // Taken here because the picks above have sounded too; the checks below look at the increase
  // alone.
  const std::size_t clicks = plays("colourPick").size();
  run("move " + pos(current) + "\ndown " + pos(current) + "\nup " + pos(current));
  EXPECT_EQ(plays("colourPick").size(), clicks);
  EXPECT_EQ(look("lips")->currentFrame(), 2);
  EXPECT_FALSE(unpainted("lips")[0]);
  const Point other = at(*root->named({"ipn", "slips5"}));
  run("move " + pos(other) + "\ndown " + pos(other) + "\nup " + pos(other));
  EXPECT_EQ(look("lips")->currentFrame(), 5);
  EXPECT_EQ(plays("colourPick").size(), clicks + 1);
  // The choices are indexed from 0, so category 4, the lips, is entry 3.
  EXPECT_EQ(root->state().makeup.choices[3], 5);
  EXPECT_EQ(root->state().pressedNumber, 5);
  EXPECT_TRUE(unpainted("lips")[0]);
  // The glow is a filter on the chosen colour's button and moves with the choice, so the old
  // button must have lost its own.
  EXPECT_EQ(root->named({"ipn", "slips5"})->filters().size(), 1u);
  EXPECT_TRUE(root->named({"ipn", "slips2"})->filters().empty());
  EXPECT_EQ(root->state().highlight.color, MakeupScreen::GLOW_COLOR);
}

// Two categories are painted, and the reset is pressed while the second one's palette is shown.
TEST_F(Makeup, ResetClearsOnlyTheShownCategory) {
  ASSERT_TRUE(pick(1, "eshad2"));
  ASSERT_TRUE(stroke({{520, 336}, piece("eshade", 0), piece("eshade", 6)}));
  ASSERT_TRUE(pick(4, "slips3"));
  ASSERT_TRUE(stroke({{520, 336}, piece("lips", 2)}));
  // Over the reset button the brush hides, so the press reaches the button.
  const Point reset = at(*root->named({"ipn", "rstbtn"}));
  run("move " + pos(reset) + "\nexpect //brush4 hidden\ntap " + pos(reset));
  EXPECT_EQ(look("lips")->currentFrame(), 1);
  // Frame 1 is the bare look, so a choice taken back is recorded as 1 and not as 0.
  EXPECT_EQ(root->state().makeup.choices[3], 1);
  EXPECT_EQ(root->state().makeup.brushHeld, false);
  EXPECT_EQ(root->named({"brush4"})->x(), MakeupScreen::BRUSH_PARK_X);
  run("expect //hnt hidden\nexpect //brush4 hidden");
  EXPECT_EQ(look("eshade")->currentFrame(), 2);
  EXPECT_EQ(root->state().makeup.choices[0], 2);
  // The other category keeps its colour, its two painted pieces and its bare ones.
  const auto shadow = unpainted("eshade");
  EXPECT_FALSE(shadow[0]);
  EXPECT_FALSE(shadow[6]);
  EXPECT_TRUE(shadow[1]);
  // Its guides were hidden by the category change and stay so.
  EXPECT_FALSE(look("eshade")->getChildByName("ou1")->visible());
}

TEST_F(Makeup, ResetTakesTouchesAcrossItsWholeTouchSize) {
  run("move 400 20\ntap //facc4\nms 1020");
  const auto button = root->named({"ipn", "rstbtn"});
  const Point centre = at(*button);
  // Just inside the touch circle in eight directions, and a little beyond it.
  for (int eighth = 0; eighth < 8; ++eighth) {
    SCOPED_TRACE(eighth);
    // Steps of 45 degrees, so that the diagonals are tried as well as the four sides; step 3 is
    // 135 degrees.
    const double angle = eighth * M_PI / 4;
    for (const auto& [radius, inside] :
         {std::pair{MakeupScreen::RESET_TOUCH_SIZE / 2 - 0.3, true},
          std::pair{MakeupScreen::RESET_TOUCH_SIZE / 2 + 3, false}}) {
      // The size is a diameter, hence the halving. The last argument asks for the drawn shape;
      // against the bounding box the diagonal points beyond the circle could count as hits.
      EXPECT_EQ(button->hitTestPoint(centre.x + radius * std::cos(angle),
                                     centre.y + radius * std::sin(angle), true),
                inside)
          << radius;
    }
  }
}

TEST_F(Makeup, ControlsStayPressableWhileABrushIsHeld) {
  int logo = 0, more = 0;
  // The listener keeps a reference to the counter, so the counter must live as long as presses can
  // arrive.
  const auto count = [](int& n) {
    return runtime::events::Listener::create([&n](runtime::events::Event&) { ++n; });
  };
  const auto logoListener = count(logo), moreListener = count(more);
  root->named({"logo_mc"})->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN, logoListener);
  root->named({"morbtn"})->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN, moreListener);
  ASSERT_TRUE(pick(5, "elin2"));
  run("move 520 336\nexpect //brush5 visible");
  // In each round the brush gives way over the control, the control gets the press, and the brush
  // comes back still held.
  for (const char* place : {"//logo_mc", "//morbtn"}) {
    run("move " + std::string(place) + "\nexpect //brush5 hidden\ntap " + place +
        "\nmove 520 336\nexpect //brush5 visible");
  }
  EXPECT_EQ(logo, 1);
  EXPECT_EQ(more, 1);
  run("move //mute_btn\nexpect //brush5 hidden\ntap //mute_btn\nexpect //mute_btn frame 2\n"
      "move 520 336\nexpect //brush5 visible");
  // A category button takes the press and drops the brush.
  run("move //facc3\nexpect //brush5 hidden\ntap //facc3\nexpect //ipn frame 3");
  EXPECT_EQ(root->state().makeup.brushHeld, false);
  run("move 520 336\nexpect //brush5 hidden");
  // Next as well.
  ASSERT_TRUE(pick(5, "elin2"));
  run("move //nxtfbtn\nexpect //brush5 hidden\ntap //nxtfbtn\nuntil /game frame 4 within 1000");
  EXPECT_EQ(root->state().level, 2);
}

// Each look gets a different frame and a different set of pieces, so that a mix-up between looks
// would show on the later doll.
TEST_F(Makeup, TheLaterDollWearsExactlyThePaintedPieces) {
  ASSERT_TRUE(pick(1, "eshad4"));
  ASSERT_TRUE(stroke({{520, 336}, piece("eshade", 1), piece("eshade", 8)}));
  ASSERT_TRUE(pick(2, "elash3"));
  ASSERT_TRUE(stroke({{520, 336}, piece("elash1", 0), piece("elash1", 4)}));
  ASSERT_TRUE(pick(3, "rouge5"));
  const Point r1 = at(*look<BlushLook>("rouge")->cheek(1));
  // Three moves to the same point still count as three, which makes an alpha of 0.3.
  run("move " + pos(r1) + "\ndown " + pos(r1) + "\nmove " + pos(r1) + "\nmove " + pos(r1) +
      "\nmove " + pos(r1) + "\nup " + pos(r1));
  ASSERT_TRUE(pick(4, "slips2"));
  ASSERT_TRUE(stroke({{520, 336}, piece("lips", 3)}));
  // A colour picked and never painted.
  ASSERT_TRUE(pick(5, "elin5"));
  ASSERT_TRUE(toDressup());
  // Categories 1 to 4 are entries 0 to 3 of the choices, but the face paint of category 5 is entry
  // 11.
  EXPECT_EQ((std::vector<int>{root->state().makeup.choices[0], root->state().makeup.choices[1],
                              root->state().makeup.choices[2], root->state().makeup.choices[3],
                              root->state().makeup.choices[11]}),
            (std::vector<int>{4, 3, 5, 2, 5}));
  // One number for each of the ten pieces, 1 where painted and 0 where bare.
  std::vector<double> shadow(10, 0);
  shadow[1] = shadow[8] = 1;
  EXPECT_EQ(root->state().makeup.eyeShadow, shadow);
  ASSERT_EQ(root->state().makeup.blush.size(), 2u);
  EXPECT_NEAR(root->state().makeup.blush[0], 0.3, 1e-9);
  EXPECT_EQ(root->state().makeup.blush[1], 0);
  // A colour picked but not painted leaves a full list of zeros, unlike a category never touched,
  // whose list stays empty.
  EXPECT_EQ(root->state().makeup.facePaint, std::vector<double>(8, 0));
  run("shot dressup-doll");

  const auto face = root->named<runtime::display::DisplayObjectContainer>({"doll", "doll"});
  ASSERT_TRUE(face);
  const auto later = [&face](const std::string& name) {
    return std::dynamic_pointer_cast<PaintLook>(face->getChildByName(name));
  };
  // On the later doll a piece is revealed by its mask standing at the x of its hit piece; the
  // masks of bare pieces stand elsewhere.
  const auto revealed = [](const PaintLook& clip) {
    std::vector<int> shown;
    const auto masks = clip.maskPieces();
    const auto hits = clip.hitPieces();
    for (int i = 0; i < masks->numChildren(); ++i)
      if (masks->getChildAt(i)->x() == hits->getChildAt(i)->x()) shown.push_back(i);
    return shown;
  };
  EXPECT_EQ(later("eshade")->currentFrame(), 4);
  EXPECT_EQ(revealed(*later("eshade")), (std::vector<int>{1, 8}));
  EXPECT_EQ(later("elash1")->currentFrame(), 3);
  EXPECT_EQ(revealed(*later("elash1")), (std::vector<int>{0, 4}));
  EXPECT_EQ(later("lips")->currentFrame(), 2);
  EXPECT_EQ(revealed(*later("lips")), (std::vector<int>{3}));
  EXPECT_EQ(later("elsh1")->currentFrame(), 5);
  EXPECT_TRUE(revealed(*later("elsh1")).empty());
  const auto blush = std::dynamic_pointer_cast<BlushLook>(face->getChildByName("rouge"));
  EXPECT_EQ(blush->currentFrame(), 5);
  EXPECT_NEAR(blush->cheek(1)->alpha(), 0.3, 1e-9);
  EXPECT_EQ(blush->cheek(2)->alpha(), 0);
  EXPECT_EQ(std::dynamic_pointer_cast<runtime::display::MovieClip>(face->getChildByName("eye"))
                ->currentFrame(),
            1);
}

// With nothing picked the record's lists are empty, and the later doll must cope with that and
// stay on the bare frame 1 throughout.
TEST_F(Makeup, NextAtOnceGivesABareFaceOnTheLaterDoll) {
  ASSERT_TRUE(toDressup());
  const auto face = root->named<runtime::display::DisplayObjectContainer>({"doll", "doll"});
  ASSERT_TRUE(face);
  for (const char* name : {"eshade", "elash1", "rouge", "lips", "elsh1"}) {
    const auto clip =
        std::dynamic_pointer_cast<runtime::display::MovieClip>(face->getChildByName(name));
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->currentFrame(), 1) << name;
  }
  EXPECT_TRUE(root->state().makeup.eyeShadow.empty());
  EXPECT_TRUE(root->state().makeup.blush.empty());
}

}  // namespace
}  // namespace tests::game

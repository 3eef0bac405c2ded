/*
 * Exercises MovieClip timelines built from ClipSymbol data: layers hold spans of frames, and a
 * span places one named instance made by a SymbolSource. Tests move the playhead either directly
 * with the goto calls or by ticking a Stage through advanceTimelines, then check which children
 * exist, where they stand and which frame scripts ran. Child identity matters as much as position,
 * since an instance must survive for as long as the playhead stays in its span. Two tests also
 * install a process-wide error sink, which they clear again before their local report list goes
 * away.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::display {
namespace {

// Makes shapes (or nested clips for names starting with "clip:") and counts them.
struct Library : SymbolSource {
  // Symbols found here by name become nested clips; other names give a plain shape.
  std::map<std::string, std::shared_ptr<const ClipSymbol>> clips;
  int created = 0;
  std::shared_ptr<DisplayObject> createSymbol(const std::string& name) override {
    // Stands for a symbol the source cannot supply; it returns before the counter, so failed
    // requests are not counted.
    if (name == "missing") return nullptr;
    ++created;
    if (auto it = clips.find(name); it != clips.end())
      return std::make_shared<MovieClip>(it->second, nullptr);
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 10, 10);
    return shape;
  }
};

// Both frame numbers are 1-based and inclusive: span(1, 5, ...) is present on frames 1, 2, 3, 4
// and 5.
ClipSymbol::Span span(int first, int last, std::string symbol, std::string name,
                      ClipSymbol::Placement base = {}) {
  ClipSymbol::Span s;
  s.firstFrame = first;
  s.lastFrame = last;
  s.symbol = std::move(symbol);
  s.instanceName = std::move(name);
  s.base = base;
  return s;
}

// Layer 0: "a" on 1-5 and again 8-10; layer 1: "b" on 3-10 moving right by keys.
std::shared_ptr<ClipSymbol> sampleSymbol() {
  auto symbol = std::make_shared<ClipSymbol>();
  symbol->frameCount = 10;
  symbol->labels = {{"start", 1}, {"middle", 5}, {"end", 10}};
  ClipSymbol::Layer bottom;
  bottom.spans = {span(1, 5, "art", "a"), span(8, 10, "art", "a")};
  ClipSymbol::Layer top;
  auto moving = span(3, 10, "art", "b", {.x = 0, .y = 20});
  // Keys are indexed by the clip's frame number, not by an offset into the span. Base gives the
  // placement at frame 3, the span's first frame, and y stays 20 although no key sets it.
  moving.keys[5].x = 100;
  moving.keys[9].x = 200;
  moving.keys[9].rotation = 40;
  top.spans = {moving};
  symbol->layers = {bottom, top};
  return symbol;
}

struct Timeline : ::testing::Test {
  std::shared_ptr<Library> library = std::make_shared<Library>();
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
  // Building the clip already places the children of frame 1; it is not on the stage until a test
  // adds it.
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>(sampleSymbol(), library);
  // Joins the child names in child order, so one string checks both who is present and how they
  // are stacked.
  std::string names() const {
    std::string s;
    for (const auto& child : clip->children()) s += child->name();
    return s;
  }
};

TEST_F(Timeline, SpansKeepTheirInstanceWhileThePlayheadStaysInside) {
  EXPECT_EQ(names(), "a");
  auto firstA = clip->getChildByName("a");
  clip->gotoAndStop(3);
  EXPECT_EQ(names(), "ab");  // layer order, bottom first
  EXPECT_EQ(clip->getChildByName("a"), firstA);
  auto firstB = clip->getChildByName("b");
  clip->gotoAndStop(9);  // a's first span left, second entered from outside
  EXPECT_EQ(names(), "ab");
  EXPECT_NE(clip->getChildByName("a"), firstA);
  EXPECT_EQ(clip->getChildByName("b"), firstB);
  // Frame 6 falls in the gap between the two spans of "a", while "b" runs on from 3 to 10.
  clip->gotoAndStop(6);
  EXPECT_EQ(names(), "b");
  // Going backwards keeps the instance too, because frame 4 is still inside the span of "b".
  clip->gotoAndStop(4);
  EXPECT_EQ(clip->getChildByName("b"), firstB);
  clip->gotoAndStop(1);
  clip->gotoAndStop(4);
  EXPECT_NE(clip->getChildByName("b"), firstB);  // left the span and came back
}

TEST_F(Timeline, KeysTweenLinearlyAndHoldAfterTheLast) {
  struct Case {
    int frame;
    // Frame 4 is halfway from 3 to 5, so x is 50. Frame 7 is halfway from 5 to 9, giving x 150 and
    // rotation 20. Rotation stays 0 up to frame 5, since the key there counts as unrotated, and
    // frame 10 lies past the last key and holds its values.
    double x, rotation;
  } cases[] = {{3, 0, 0}, {4, 50, 0}, {5, 100, 0}, {7, 150, 20}, {9, 200, 40}, {10, 200, 40}};
  for (const auto& c : cases) {
    clip->gotoAndStop(c.frame);
    auto b = clip->getChildByName("b");
    ASSERT_NE(b, nullptr) << c.frame;
    EXPECT_DOUBLE_EQ(b->x(), c.x) << c.frame;
    EXPECT_DOUBLE_EQ(b->y(), 20) << c.frame;
    EXPECT_DOUBLE_EQ(b->rotation(), c.rotation) << c.frame;
  }
}

TEST_F(Timeline, CodeTakesOverAnInstanceItMoves) {
  clip->gotoAndStop(4);
  auto b = clip->getChildByName("b");
  b->setY(77);
  clip->gotoAndStop(7);
  EXPECT_DOUBLE_EQ(b->y(), 77);
  // Setting y alone detaches the whole placement: x keeps the 50 it had on frame 4 instead of
  // following the tween to 150.
  EXPECT_DOUBLE_EQ(b->x(), 50);
}

TEST_F(Timeline, PlayingAdvancesOneFramePerTickAndLoops) {
  stage->addChild(clip);
  EXPECT_TRUE(clip->isPlaying());
  // The first tick leaves a new clip on frame 1, so ten ticks reach frame 10 and the eleventh
  // wraps around.
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 1);
  for (int i = 0; i < 9; ++i) stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 10);
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 1);
  clip->stop();
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(Timeline, FramesThatChangeNothingLeaveTheTreeUntouched) {
  auto still = std::make_shared<ClipSymbol>();
  still->frameCount = 4;
  still->layers = {{{span(1, 4, "art", "held")}, {}}};
  auto playing = std::make_shared<MovieClip>(still, library);
  stage->addChild(playing);
  // The fixture's clip moves "b" as it plays, which would alter the tree, so it is stopped to
  // leave the static clip as the one being measured.
  clip->stop();
  stage->addChild(clip);
  stage->advanceTimelines();
  const auto seen = stage->treeRevision();
  const int created = library->created;
  // Six ticks on a four-frame clip go from frame 1 through 2, 3, 4, 1, 2 to 3, so the loop point
  // is crossed.
  for (int i = 0; i < 6; ++i) stage->advanceTimelines();
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_EQ(stage->treeRevision(), seen);  // looping over one static span changes nothing
  EXPECT_EQ(library->created, created);
}

TEST_F(Timeline, GotoRunsTheTargetScriptAtOnce) {
  std::vector<int> ran;
  // The frame number is captured by value because the scripts run after the loop variable is gone.
  for (int f : {1, 5, 6, 10}) clip->addFrameScript(f, [&ran, f] { ran.push_back(f); });
  clip->gotoAndStop("middle");
  EXPECT_EQ(ran, (std::vector<int>{5}));
  EXPECT_FALSE(clip->isPlaying());
  clip->gotoAndStop(5);  // already there: nothing runs
  EXPECT_EQ(ran, (std::vector<int>{5}));
  clip->gotoAndPlay(99);  // clamped to the last frame
  EXPECT_EQ(clip->currentFrame(), 10);
  EXPECT_TRUE(clip->isPlaying());
  // Steps to frame 9, which has no script, and back to 10, whose script runs again because the
  // frame is newly entered. That is the second 10 in the list.
  clip->prevFrame();
  clip->nextFrame();
  EXPECT_EQ(ran, (std::vector<int>{5, 10, 10}));
  EXPECT_THROW(clip->gotoAndStop("nowhere"), std::invalid_argument);
  EXPECT_THROW(clip->addFrameScript(11, [] {}), std::out_of_range);
  EXPECT_THROW(clip->addFrameScript(0, [] {}), std::out_of_range);
}

TEST_F(Timeline, ScriptsRunInTheTickAfterTheStep) {
  stage->addChild(clip);
  std::vector<std::string> log;
  clip->addFrameScript(1, [&] { log.push_back("1"); });
  clip->addFrameScript(2, [&] {
    log.push_back("2@" + std::to_string(clip->currentFrame()));
    clip->stop();
  });
  stage->advanceTimelines();  // a new clip shows frame 1 for a tick and runs its script
  EXPECT_EQ(log, (std::vector<std::string>{"1"}));
  EXPECT_EQ(clip->currentFrame(), 1);
  stage->advanceTimelines();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2@2"}));
  // The script on frame 2 stopped the clip, so this tick neither moves it nor runs the script
  // again.
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Timeline, LabelsOfTheCurrentFrame) {
  clip->gotoAndStop(7);
  // currentLabel gives the nearest label at or before the playhead, here the one on frame 5;
  // currentFrameLabel answers only for a label on that very frame.
  EXPECT_EQ(clip->currentLabel(), "middle");
  EXPECT_EQ(clip->currentFrameLabel(), "");
  clip->gotoAndStop("end");
  EXPECT_EQ(clip->currentFrame(), 10);
  EXPECT_EQ(clip->currentFrameLabel(), "end");
}

TEST_F(Timeline, ThrowingScriptIsReportedAndLoopingScriptsStop) {
  std::vector<std::string> reports;
  // The sink is global and this callback refers to a local vector, so it must be cleared before
  // the test returns.
  events::UncaughtErrorSink::set([&](const std::string& text) { reports.push_back(text); });
  clip->addFrameScript(2, [] { throw std::runtime_error("script failed"); });
  // The exception does not come out of gotoAndStop; its text goes to the sink instead.
  clip->gotoAndStop(2);
  EXPECT_EQ(reports, (std::vector<std::string>{"script failed"}));
  // Frames whose scripts jump to each other: the jumps stop at a depth bound.
  int runs = 0;
  clip->addFrameScript(3, [&] { ++runs, clip->gotoAndStop(4); });
  clip->addFrameScript(4, [&] { ++runs, clip->gotoAndStop(3); });
  clip->gotoAndStop(3);
  events::UncaughtErrorSink::set(nullptr);
  EXPECT_GT(runs, 1);
  EXPECT_LT(runs, 100);
  // One report comes from the throwing script and the second from cutting off the jump loop.
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Timeline, MissingSymbolIsReportedAndSkipped) {
  std::vector<std::string> reports;
  // Has to be installed before the clip is built, because construction already asks the source for
  // the symbol on frame 1.
  events::UncaughtErrorSink::set([&](const std::string& text) { reports.push_back(text); });
  auto symbol = std::make_shared<ClipSymbol>();
  symbol->frameCount = 2;
  symbol->layers = {{{span(1, 2, "missing", "m")}, {}}};
  auto broken = std::make_shared<MovieClip>(symbol, library);
  broken->gotoAndStop(2);  // same span: not retried
  events::UncaughtErrorSink::set(nullptr);
  EXPECT_EQ(broken->numChildren(), 0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Timeline, MaskLayerMasksItsLayer) {
  auto symbol = std::make_shared<ClipSymbol>();
  // The second member is the index of the layer that masks this one: layer 1, the cover.
  ClipSymbol::Layer art{{span(1, 1, "art", "picture")}, 1};
  ClipSymbol::Layer cover{{span(1, 1, "art", "cover")}, {}};
  symbol->layers = {art, cover};
  auto masked = std::make_shared<MovieClip>(symbol, library);
  EXPECT_EQ(masked->getChildByName("picture")->mask(), masked->getChildByName("cover"));
}

// A registered class: its constructor already sees frame 1's children.
struct Panel : MovieClip {
  std::shared_ptr<DisplayObject> seenInConstructor;
  // The base constructor has finished by now, so the timeline's first children can be looked up.
  Panel() { seenInConstructor = getChildByName("a"); }
};

TEST_F(Timeline, ScopeGivesASubclassItsTimeline) {
  std::shared_ptr<Panel> panel;
  {
    // Panel's constructor takes no arguments, so the scope hands the symbol and source to the
    // MovieClip base built while it is open.
    MovieClip::TimelineScope scope(sampleSymbol(), library);
    panel = std::make_shared<Panel>();
  }
  EXPECT_NE(panel->seenInConstructor, nullptr);
  EXPECT_EQ(panel->totalFrames(), 10);
  EXPECT_EQ(std::make_shared<MovieClip>()->totalFrames(), 1);  // the scope was used up
}

TEST_F(Timeline, NestedClipsAdvanceAndRunTheirFirstScript) {
  auto inner = std::make_shared<ClipSymbol>();
  inner->frameCount = 3;
  // Registered before the outer clip plays, so that createSymbol returns a MovieClip for this name
  // rather than a shape.
  library->clips["clip:inner"] = inner;
  auto outer = std::make_shared<ClipSymbol>();
  outer->frameCount = 4;
  outer->layers = {{{span(2, 4, "clip:inner", "inner")}, {}}};
  auto clip2 = std::make_shared<MovieClip>(outer, library);
  stage->addChild(clip2);
  stage->advanceTimelines();
  stage->advanceTimelines();  // outer enters frame 2, which places inner at its frame 1
  auto placed = std::dynamic_pointer_cast<MovieClip>(clip2->getChildByName("inner"));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->currentFrame(), 1);
  // The outer clip moves to frame 3, still inside the span, so the same inner instance stays and
  // takes its own first step.
  stage->advanceTimelines();
  EXPECT_EQ(placed->currentFrame(), 2);
  EXPECT_EQ(clip2->getChildByName("inner"), placed);
}

// The stage keeps its list of clips between frames: every change of the tree's shape shows in
// the next step, and a clip taken off is neither stepped nor kept alive by the list.
TEST_F(Timeline, ClipsJoinAndLeaveTheStepsAsTheTreeChanges) {
  auto holder = std::make_shared<Sprite>();
  stage->addChild(holder);
  // A tick before any clip joins, so the later additions must show up in a list the stage has
  // already used.
  stage->advanceTimelines();
  // Inside a container already on the stage, and a subtree that brings its own clip along.
  holder->addChild(clip);
  auto branch = std::make_shared<Sprite>();
  auto deep = std::make_shared<MovieClip>(sampleSymbol(), library);
  branch->addChild(deep);
  stage->advanceTimelines();
  // The first tick after joining shows frame 1, while "deep" waits in a branch that is not yet on
  // the stage.
  EXPECT_EQ(clip->currentFrame(), 1);
  holder->addChild(branch);
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(deep->currentFrame(), 1);
  // Reordered: both still step once a tick.
  holder->swapChildren(clip.get(), branch.get());
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_EQ(deep->currentFrame(), 2);
  // Taken off with its parent: no step, and nothing holds it.
  std::weak_ptr<MovieClip> gone = deep;
  // Gives up the test's own reference; once the branch goes too, the weak pointer expires only if
  // the stage's list holds no owner.
  deep.reset();
  holder->removeChild(branch.get());
  branch.reset();
  EXPECT_TRUE(gone.expired());
  // The clip leaves with its parent and stays on frame 3; the fixture still owns it, so its frame
  // can be read.
  stage->removeChild(holder.get());
  stage->advanceTimelines();
  EXPECT_EQ(clip->currentFrame(), 3);
}

}  // namespace
}  // namespace runtime::display

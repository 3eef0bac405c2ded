/*
 * Checks how a stage maps its content onto a window, validates its settings, reports size changes,
 * and handles dragging and focus. The mapping test runs a table of modes and alignments through a
 * fresh stage per row. The drag and focus tests build a small display tree, feed pointer positions
 * or a focus target to the stage, and then take a sprite or its ancestor out of the tree to see
 * the drag or focus end with it.
 */
#include <gtest/gtest.h>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace runtime::display {
namespace {

TEST(Stage, ScaleModesMapStageToWindow) {
  struct Case {
    const char* mode;
    const char* align;
    double a, d, tx, ty;
    int stageWidth, stageHeight;
  } cases[] = {
      // Content 400x300 in a 1000x600 window.
      {Stage::EXACT_FIT, "", 2.5, 2, 0, 0, 400, 300},
      {Stage::SHOW_ALL, "", 2, 2, 100, 0, 400, 300},
      {Stage::SHOW_ALL, "TL", 2, 2, 0, 0, 400, 300},
      {Stage::SHOW_ALL, "T", 2, 2, 100, 0, 400, 300},
      {Stage::SHOW_ALL, "R", 2, 2, 200, 0, 400, 300},
      {Stage::NO_BORDER, "", 2.5, 2.5, 0, -75, 400, 300},
      {Stage::NO_BORDER, "B", 2.5, 2.5, 0, -150, 400, 300},
      {Stage::NO_SCALE, "TL", 1, 1, 0, 0, 1000, 600},
      {Stage::NO_SCALE, "", 1, 1, 300, 150, 1000, 600},
  };
  // EXACT_FIT scales each axis by itself: 1000/400 = 2.5 and 600/300 = 2. SHOW_ALL takes the
  // smaller factor, so the content is 800 wide and the spare 200 is split into 100 per side, or
  // goes to one side with L or R. NO_BORDER takes the larger, so the height becomes 750 and the
  // 150 of overflow gives -75 centred or -150 at the bottom. NO_SCALE keeps factor 1 and reports
  // the window size as the stage size.
  for (const auto& c : cases) {
    Stage stage(400, 300);
    stage.setWindowSize(1000, 600);
    ASSERT_TRUE(stage.setScaleMode(c.mode));
    stage.setAlign(c.align);
    geom::Matrix m = stage.stageToWindow();
    SCOPED_TRACE(std::string(c.mode) + " " + c.align);
    EXPECT_DOUBLE_EQ(m.a, c.a);
    EXPECT_DOUBLE_EQ(m.d, c.d);
    EXPECT_DOUBLE_EQ(m.tx, c.tx);
    EXPECT_DOUBLE_EQ(m.ty, c.ty);
    EXPECT_EQ(stage.stageWidth(), c.stageWidth);
    EXPECT_EQ(stage.stageHeight(), c.stageHeight);
    // Mapping a point out and back must return it, which ties windowToStage to the same matrix.
    geom::Point p = stage.windowToStage(m.transformPoint({37, 81}));
    EXPECT_NEAR(p.x, 37, 1e-9);
    EXPECT_NEAR(p.y, 81, 1e-9);
  }
}

TEST(Stage, SettingsAreValidated) {
  Stage stage(400, 300);
  EXPECT_FALSE(stage.setScaleMode("stretch"));
  EXPECT_EQ(stage.scaleMode(), Stage::SHOW_ALL);
  stage.setAlign("lt");
  EXPECT_EQ(stage.align(), "TL");
  double told = 0;
  stage.setFrameRateHandler([&](double fps) { told = fps; });
  stage.setFrameRate(60);
  EXPECT_EQ(told, 60);
  // A negative rate is dropped and the earlier 60 stays.
  stage.setFrameRate(-1);
  EXPECT_EQ(stage.frameRate(), 60);
}

TEST(Stage, ResizeEventOnWindowChange) {
  auto stage = std::make_shared<Stage>(400, 300);
  int resizes = 0;
  stage->addEventListener(events::Event::RESIZE, [&](events::Event&) { ++resizes; });
  stage->setWindowSize(800, 600);
  // Setting the same size again must not send a second event.
  stage->setWindowSize(800, 600);
  EXPECT_EQ(resizes, 1);
}

TEST(Stage, DragFollowsThePointerWithinBounds) {
  auto stage = std::make_shared<Stage>(400, 300);
  auto parent = std::make_shared<Sprite>();
  parent->setX(50);
  stage->addChild(parent);
  auto knob = std::make_shared<Sprite>();
  knob->setX(10);
  knob->setY(10);
  parent->addChild(knob);
  stage->setPointer({70, 20});  // 10, 10 away from the knob's registration point
  knob->startDrag(false, geom::Rectangle{0, 0, 100, 50});
  // The grab offset of 10, 10 is kept: x is 100 - 50 (parent) - 10 = 40 and y is 40 - 10 = 30.
  stage->setPointer({100, 40});
  EXPECT_DOUBLE_EQ(knob->x(), 40);
  EXPECT_DOUBLE_EQ(knob->y(), 30);
  // The bounds are in the parent's coordinates, so the knob stops at their far corner, 100, 50.
  stage->setPointer({500, 500});
  EXPECT_DOUBLE_EQ(knob->x(), 100);
  EXPECT_DOUBLE_EQ(knob->y(), 50);
  knob->stopDrag();
  stage->setPointer({60, 10});
  EXPECT_DOUBLE_EQ(knob->x(), 100);

  // Locking to the centre drops the grab offset and moves the knob at once, with no pointer move:
  // 60 - 50 = 10.
  knob->startDrag(true);
  EXPECT_DOUBLE_EQ(knob->x(), 10);
  parent->removeChild(knob.get());  // leaving the stage ends the drag
  stage->setPointer({90, 10});
  EXPECT_DOUBLE_EQ(knob->x(), 10);
}

TEST(Stage, FocusIsDroppedWhenItLeavesTheStage) {
  auto stage = std::make_shared<Stage>(400, 300);
  auto box = std::make_shared<Sprite>();
  auto field = std::make_shared<Sprite>();
  box->addChild(field);
  stage->addChild(box);
  stage->setFocus(field);
  EXPECT_EQ(stage->focus(), field);
  // The focused field is not removed itself; its parent is, and that must clear the focus too.
  stage->removeChild(box.get());
  EXPECT_EQ(stage->focus(), nullptr);
}

}  // namespace
}  // namespace runtime::display

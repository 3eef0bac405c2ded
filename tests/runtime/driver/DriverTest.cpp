/*
 * Runs short driver scripts against a headless player and checks what they did to a small stage.
 * Each script is parsed, run by a fresh Driver over the fixture's one host, and judged by the
 * clip, the knob, the dialog, the output directory or the returned exit code. The host outlives a
 * run, so a second script in the same test starts from the clock and frame the first one left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverError.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/DialogEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"

namespace runtime::driver {
namespace {

// A 10-frame clip "clip" and a draggable 20x20 sprite "knob" at (100, 100).
struct DriverFixture : ::testing::Test {
  HeadlessHost host{400, 300};
  // The process id keeps test processes that run side by side out of each other's directory.
  std::filesystem::path out = std::filesystem::temp_directory_path() /
                              ("plumerina-driver-test-" + std::to_string(getpid()));
  std::shared_ptr<display::MovieClip> clip;
  std::shared_ptr<display::Sprite> knob = std::make_shared<display::Sprite>();
  std::vector<std::string> log;

  void SetUp() override {
    host.player().stage().setFrameRate(10);
    auto symbol = std::make_shared<display::ClipSymbol>();
    symbol->frameCount = 10;
    clip = std::make_shared<display::MovieClip>(symbol, nullptr);
    clip->setName("clip");
    host.player().stage().addChild(clip);
    knob->setName("knob");
    knob->graphics().beginFill(0x00FF00);
    knob->graphics().drawRect(0, 0, 20, 20);
    knob->graphics().endFill();
    knob->setX(100);
    knob->setY(100);
    host.player().stage().addChild(knob);
    // A raw pointer, because a shared one captured by the sprite's own listeners would keep the
    // sprite alive in a cycle.
    display::Sprite* raw = knob.get();
    knob->addEventListener(events::MouseEvent::MOUSE_DOWN,
                           [raw](events::Event&) { raw->startDrag(); });
    knob->addEventListener(events::MouseEvent::MOUSE_UP,
                           [raw](events::Event&) { raw->stopDrag(); });
  }
  void TearDown() override {
    // Dialogs are reached through static calls and pictures lie on disk, so neither goes away with
    // the fixture.
    system::NativeDialog::reset();
    std::filesystem::remove_all(out);
  }

  std::optional<int> run(const std::string& text) {
    return Driver(host, out).run(DriverScript::parse(text, "t.txt"));
  }
};

TEST_F(DriverFixture, UntilAdvancesFrameByFrameUntilTheClipShowsTheFrame) {
  run("until //clip frame 5\n");
  EXPECT_EQ(clip->currentFrame(), 5);
  // Five ticks of 100 ms at 10 frames a second.
  EXPECT_EQ(host.player().loop().clock().nowMs(), 500);
  try {
    // The clip has 10 frames, so frame 20 can't show and the limit must end the wait: 300 ms is
    // three more ticks, from frame 5 to 8.
    run("until /clip frame 20 within 300\n");
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(std::string(e.what()),
              "t.txt:1: until /clip frame 20 within 300: /clip shows frame 8 after 300 ms");
  }
}

TEST_F(DriverFixture, DragMovesTheDraggedSpriteInSteps) {
  run("drag //knob 300 200 4\n");
  // The knob is grabbed at its centre, (110, 110), and keeps that offset of 10 under the pointer:
  // 300 - 10 = 290 and 200 - 10 = 190. The four steps take one frame each.
  EXPECT_DOUBLE_EQ(knob->x(), 290);
  EXPECT_DOUBLE_EQ(knob->y(), 190);
  EXPECT_EQ(host.player().loop().frameCount(), 4u);
}

TEST_F(DriverFixture, AnswerPressesTheButtonOfTheOpenDialog) {
  auto dialog = system::NativeDialog::show("Quit?", "Leave the game?", {"Yes", "No"});
  // No button has this index, so the check below also proves that the listener ran.
  int answered = -2;
  dialog->addEventListener(system::DialogEvent::SELECT, [&](events::Event& e) {
    answered = static_cast<system::DialogEvent&>(e).index;
  });
  run("answer 1\n");
  EXPECT_EQ(answered, 1);
  // The first answer used up the dialog, so there is none left to press.
  EXPECT_THROW(run("answer 0\n"), DriverError);
}

TEST_F(DriverFixture, ShotWritesThePictureAndTheRunEndsAtTheProgramsExit) {
  run("shot first\n");
  EXPECT_TRUE(std::filesystem::exists(out / "first.png"));
  host.player().loop().timers().setTimeout(150,
                                           [] { system::NativeApplication::instance()->exit(4); });
  // The exit at 150 ms falls inside the wait, so the run ends there with code 4 and the expect
  // line, which names an instance the stage lacks, raises no error.
  EXPECT_EQ(run("ms 1000\nexpect //nothing visible\n"), 4);
}

}  // namespace
}  // namespace runtime::driver

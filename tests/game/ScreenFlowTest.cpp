/*
 * Packs a small text library into a package in memory, loads it through the module loader and
 * drives the resulting root on a headless host to check how the screens follow each other. The
 * fixture leaves the root on the stage, at its title frame; a test then jumps to a frame or lowers
 * the curtain and advances the host step by step. Times are differences of the host's own loop
 * clock, so they can be held to one frame or even one millisecond.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameRoot.h"
#include "game/LevelButton.h"
#include "game/LevelLock.h"
#include "game/registerClasses.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/PackageWriter.h"

namespace game {
namespace {

// A root of eight frames with only the curtain and the mute button, and a level button with
// its lock: what the flow needs, without the art.
constexpr const char* LIBRARY = R"({"root": "GameRoot", "symbols": {
  "dot": {"text": "."},
  "Panel": {"frames": 1, "layers": [{"spans": [{"symbol": "dot"}]}]},
  "Mute": {"class": "StillClip", "frames": 2, "layers": [{"spans": [{"symbol": "dot"}]}]},
  "LevelLock": {"class": "LevelLock", "frames": 30, "layers": [{"spans": [{"symbol": "dot"}]}]},
  "Button": {"class": "LevelButton", "frames": 2, "layers": [
    {"spans": [{"symbol": "Mute", "name": "panel"}]},
    {"spans": [{"symbol": "LevelLock", "name": "llock"}]}]},
  "GameRoot": {"class": "GameRoot", "frames": 8, "layers": [
    {"spans": [{"frames": [4, 4], "symbol": "Button", "name": "lbtn1"}]},
    {"spans": [{"frames": [2, 8], "symbol": "Mute", "name": "mute_btn"}]},
    {"spans": [{"frames": [2, 8], "symbol": "Panel", "name": "leveluppans", "y": -1200}]}]}}})";

class ScreenFlow : public ::testing::Test {
 protected:
  // LIBRARY names its classes as text, so they are registered before the package is loaded.
  // Registering later would leave the load without the GameRoot that the cast below expects.
  void SetUp() override {
    registerClasses();
    runtime::module::PackageWriter package;
    package.add("library.json", std::string(LIBRARY));
    auto loader = std::make_shared<runtime::module::ModuleLoader>(
        std::make_shared<runtime::module::ApplicationDomain>(
            runtime::module::ApplicationDomain::current()));
    // The outcome is read after one advanced frame, not straight after the call. The error is
    // asserted before the content, so a failed load prints its own text instead of ending at a
    // null root.
    loader->load("flow.pkg", package.finish());
    host.advanceFrames(1);
    ASSERT_TRUE(loader->error().empty()) << loader->error();
    root = std::dynamic_pointer_cast<GameRoot>(loader->content());
    ASSERT_TRUE(root);
    // Set before the root joins the stage, so the root's frames there last 1/60 s, about 16.7 ms.
    // The 17 ms tolerance further down rests on this rate.
    host.player().stage().setFrameRate(60);
    host.player().stage().addChild(root);
    host.advanceFrames(2);
    ASSERT_EQ(root->currentFrame(), GameRoot::TITLE);
  }
  double now() { return host.player().loop().clock().nowMs(); }

  runtime::driver::HeadlessHost host{800, 600};
  std::shared_ptr<GameRoot> root;
};

TEST_F(ScreenFlow, TransitionTableByFrameAndLevel) {
  struct Case {
    int from;
    int level;
    int to;
  };
  // At frame 4 the level decides: 1 leads to 5, 2 leads to 6, while 0 and 3 stay at 4. Frame 8
  // leads back to 2, and frame 1 stays where it is.
  const Case cases[] = {{2, 1, 3}, {3, 1, 4}, {4, 1, 5}, {4, 2, 6}, {4, 3, 4}, {4, 0, 4},
                        {5, 2, 4}, {6, 2, 7}, {7, 2, 8}, {8, 2, 2}, {1, 1, 1}};
  for (const Case& c : cases) {
    root->gotoAndStop(c.from);
    // Set after the jump and right before the change, so this is the level that changeScreen()
    // sees, whatever the previous case left behind.
    root->state().level = c.level;
    root->changeScreen();
    EXPECT_EQ(root->currentFrame(), c.to) << "from " << c.from << " at level " << c.level;
  }
}

TEST_F(ScreenFlow, CurtainFallsInHalfASecondAndRisesAfterItsDelay) {
  const auto curtain = root->curtain();
  ASSERT_EQ(curtain->y(), GameRoot::CURTAIN_UP);
  const double start = now();
  root->lowerCurtain();
  // Half of the 500 ms fall: 1 - (1 - 0.5)^2 = 0.75 of the way.
  host.advanceMs(250);
  // Quadratic ease-out: three quarters of the way at half the time.
  EXPECT_NEAR(curtain->y(),
              GameRoot::CURTAIN_UP + (GameRoot::CURTAIN_DOWN - GameRoot::CURTAIN_UP) * 0.75, 20);
  // The screen changes when the fall has ended, so halfway down the title is still the current
  // frame. The loop below gives up after 1000 ms, which turns a missing change into a failed check
  // instead of an endless wait.
  EXPECT_EQ(root->currentFrame(), GameRoot::TITLE);
  while (root->currentFrame() == GameRoot::TITLE && now() - start < 1000) host.advanceFrames(1);
  EXPECT_NEAR(now() - start, 500, 17);
  EXPECT_EQ(curtain->y(), GameRoot::CURTAIN_DOWN);
  EXPECT_EQ(root->currentFrame(), GameRoot::STORY);
  // The story's entry raises it again, after 0.75 s.
  const double entry = now();
  // 10 ms short of the 750 ms delay, so the curtain has not moved yet.
  host.advanceMs(740);
  EXPECT_EQ(curtain->y(), GameRoot::CURTAIN_DOWN);
  // 740 + 510 = 1250 ms, which is the 750 ms delay plus a rise of 500 ms.
  host.advanceMs(510);
  EXPECT_EQ(curtain->y(), GameRoot::CURTAIN_UP);
  EXPECT_NEAR(now() - entry, 1250, 1);
}

TEST_F(ScreenFlow, LockReportsItsEndToTheRootWhichOpensTheLevel) {
  root->gotoAndStop(GameRoot::LEVEL_SELECT);
  const auto button = root->named<LevelButton>({"lbtn1"});
  ASSERT_TRUE(button);
  const auto lock = button->lock();
  ASSERT_TRUE(lock);
  // The lock opens once the curtain is up.
  const double entry = now();
  while (lock->currentFrame() == 1 && now() - entry < 2000) host.advanceFrames(1);
  EXPECT_NEAR(now() - entry, 1250, 1);
  // The button stays locked until the lock's last frame, under half a second.
  while (lock->currentFrame() < LevelLock::OPEN_FRAME && now() - entry < 2000) {
    EXPECT_EQ(button->currentFrame(), 1) << "lock at frame " << lock->currentFrame();
    host.advanceFrames(1);
  }
  // The lock symbol has 30 frames, so even a run from the first to the last takes 29 steps of 1/60
  // s, about 483 ms.
  EXPECT_LT(now() - entry, 1250 + 500);
  EXPECT_EQ(button->currentFrame(), 2);
  EXPECT_TRUE(button->buttonMode());
  // Further frames show that the lock rests on its open frame and does not start over.
  host.advanceFrames(5);
  EXPECT_EQ(lock->currentFrame(), LevelLock::OPEN_FRAME);
}

TEST_F(ScreenFlow, MissingSoundsAndControlsAreSkipped) {
  // This library has no music, no click sound, no start button: the title still runs.
  host.advanceMs(1500);
  root->clpSound("clk");
  // The call toggles, so the second one below undoes the first and the button is back on frame 1.
  root->muteFunction();
  EXPECT_TRUE(root->state().soundPaused);
  root->muteFunction();
  EXPECT_FALSE(root->state().soundPaused);
  EXPECT_EQ(root->muteButton()->currentFrame(), 1);
}

}  // namespace
}  // namespace game

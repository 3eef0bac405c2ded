#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "game/GameRoot.h"
#include "game/LevelButton.h"
#include "game/LevelLock.h"
#include "game/Progress.h"
#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using ::game::GameRoot;
using ::game::LevelButton;

class Progress : public GameRun {
 protected:
  // The program started again over the same storage, its title shown.
  void relaunch() {
    host->player().stage().removeChild(root.get());
    root.reset();
    loader.reset();
    launch();
  }
  std::shared_ptr<LevelButton> card(int level) const {
    return root->named<LevelButton>({"lbtn" + std::to_string(level)});
  }
  // Leaves the screen by its control once the curtain is up, for the next one.
  void leave(const std::string& control, int next) {
    ASSERT_TRUE(run("ms 1300\ntap " + control + "\nuntil /game frame " + std::to_string(next) +
                    " within 1500"));
  }
};

TEST_F(Progress, FinishedLevelsKeepTheirStarsAfterARestart) {
  root->gotoAndStop(GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(run("expect //lbtn1/star hidden\nexpect //lbtn2/star hidden"));
  root->gotoAndStop(GameRoot::MAKEUP);
  leave("//nxtfbtn", GameRoot::LEVEL_SELECT);
  // The makeup is done: its card is open with its star as the curtain rises, its lock gone.
  ASSERT_TRUE(
      run("expect //lbtn1 frame 2\nexpect //lbtn1/star visible\nexpect //lbtn1/llock hidden\n"
          "expect //lbtn2 frame 1\nexpect //lbtn2/star hidden"));
  // The dress-up lock opens with its animation, this first time.
  ASSERT_TRUE(
      run("ms 1300\nuntil //lbtn2/llock frame 30 within 600\ntap //lbtn2\n"
          "until /game frame 6 within 900"));
  EXPECT_EQ(plays("unlck").size(), 1u);
  leave("//dnbtn", GameRoot::TRANSITION);

  relaunch();
  root->gotoAndStop(GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(
      run("expect //lbtn1/star visible\nexpect //lbtn2/star visible\n"
          "expect //lbtn1 frame 2\nexpect //lbtn2 frame 2\nexpect //lbtn2/llock hidden"));
  // Level 1 is open the moment the curtain is up, without its lock's animation.
  ASSERT_TRUE(run("ms 1260"));
  EXPECT_TRUE(listening({"lbtn1"}));
  EXPECT_TRUE(plays("unlck").empty());
  ASSERT_TRUE(run("tap //lbtn1\nuntil /game frame 5 within 900"));
}

TEST_F(Progress, TheLockedCardShakesWithItsPadlockAndSounds) {
  root->gotoAndStop(GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(run("ms 1260"));
  const auto locked = card(2);
  const auto padlock = locked->lock();
  const double rest = locked->x();
  ASSERT_TRUE(run("tap //lbtn2\nframes 3"));
  EXPECT_EQ(plays("lockedTap").size(), 1u);
  EXPECT_GT(locked->x(), rest);
  EXPECT_GT(padlock->rotation(), 0);
  // Tapped again mid-shake, it shakes on from where it rests, and comes to rest there.
  ASSERT_TRUE(run("frames 6\ntap //lbtn2\nms 500"));
  EXPECT_EQ(locked->x(), rest);
  EXPECT_EQ(padlock->rotation(), 0);
  EXPECT_EQ(locked->currentFrame(), 1);
  EXPECT_EQ(root->currentFrame(), GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(run("tap //lbtn2\nframes 3"));
  EXPECT_EQ(plays("lockedTap").size(), 2u);
  EXPECT_NE(locked->x(), rest);
}

// Storage that cannot be opened keeps the progress of this run, and the game goes on.
TEST(ProgressRecord, UnusableStorageKeepsTheProgressOfTheRun) {
  const fs::path folder = tests::binaryTree() / "e2e-game" / "UnusableStorage";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "file") << "not a folder";
  runtime::system::Files::setStorageDirectory(folder / "file" / "storage");
  {
    ::game::Progress progress;
    EXPECT_FALSE(progress.finished(1));
    progress.finish(1);
    EXPECT_TRUE(progress.finished(1));
    EXPECT_FALSE(progress.finished(2));
  }
  runtime::system::Files::setStorageDirectory({});
}

}  // namespace
}  // namespace tests::game

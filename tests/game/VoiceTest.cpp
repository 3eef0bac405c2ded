#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "runtime/display/TextField.h"
#include "shell/settings/GameInfo.h"
#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using ::game::GameRoot;
using runtime::media::RecordingAudioBackend;

// Screens entered straight from the root's timeline.
class Voice : public GameRun {
 protected:
  void TearDown() override {
    shell::settings::GameInfo::host().voice = "1";
    GameRun::TearDown();
  }
  // Enters a screen and waits until its curtain is up.
  void show(int frame) {
    root->gotoAndStop(frame);
    ASSERT_TRUE(run("ms 1250\nframes 1"));
  }
  bool speaking(const std::string& line) const {
    for (const auto& name : sound().playing()) {
      if (name == line) return true;
    }
    return false;
  }
};

TEST_F(Voice, EachStoryPageSpeaksAsItShowsAndTheSpeakerSaysItAgain) {
  root->gotoAndStop(GameRoot::STORY);
  const double entry = now();
  ASSERT_TRUE(run("ms 1240\nexpect //sbubble hidden"));
  EXPECT_TRUE(plays("voStory1").empty());
  ASSERT_TRUE(run("ms 20\nexpect //sbubble visible\nexpect //sbubble/spkbtn visible"));
  ASSERT_EQ(plays("voStory1").size(), 1u);
  EXPECT_NEAR(plays("voStory1")[0].timeMs, entry + 1250, 17);

  // Page 2 with its own line, the first one stopping.
  ASSERT_TRUE(run("ms 1500\ntap //sbubble/nxtbtn\nexpect //sbubble frame 2"));
  ASSERT_EQ(plays("voStory2").size(), 1u);
  EXPECT_EQ(plays("voStory2")[0].timeMs, now());
  EXPECT_FALSE(speaking("voStory1"));
  EXPECT_EQ(plays("pageTurn").size(), 1u);

  // The speaker says the page shown again, from its start, and turns no page.
  ASSERT_TRUE(run("ms 3000\ntap //sbubble/spkbtn"));
  ASSERT_EQ(plays("voStory2").size(), 2u);
  EXPECT_EQ(plays("voStory2")[1].startMs, 0);
  EXPECT_EQ(plays("voStory1").size(), 1u);
  EXPECT_EQ(plays("pageTurn").size(), 1u);
  EXPECT_TRUE(speaking("voStory2"));
}

TEST_F(Voice, MuteSilencesTheLineAndTheSpeaker) {
  show(GameRoot::STORY);
  // As the title leaves it.
  root->listenToMuteButton();
  ASSERT_TRUE(speaking("voStory1"));
  ASSERT_TRUE(run("tap //mute_btn\nexpect //mute_btn frame 2"));
  EXPECT_FALSE(speaking("voStory1"));
  ASSERT_TRUE(run("tap //sbubble/spkbtn\nms 1500\ntap //sbubble/nxtbtn"));
  EXPECT_EQ(plays("voStory1").size(), 1u);
  EXPECT_TRUE(plays("voStory2").empty());
  // Sound back on: the speaker speaks again.
  ASSERT_TRUE(run("tap //mute_btn\nexpect //mute_btn frame 1\ntap //sbubble/spkbtn"));
  EXPECT_EQ(plays("voStory2").size(), 1u);
}

TEST_F(Voice, TheVoiceSettingOffSilencesLinesAloneAndHidesTheSpeakers) {
  shell::settings::GameInfo::host().voice = "0";
  show(GameRoot::STORY);
  ASSERT_TRUE(
      run("expect //sbubble visible\nexpect //sbubble/spkbtn hidden\nms 1500\n"
          "tap //sbubble/nxtbtn"));
  EXPECT_TRUE(plays("voStory1").empty());
  EXPECT_TRUE(plays("voStory2").empty());
  EXPECT_EQ(plays("pageTurn").size(), 1u);
}

// Each screen's line starts as the curtain uncovers its text, and leaving the screen ends it.
TEST_F(Voice, TheLevelPromptTheLockedCardAndTheFinaleSpeak) {
  root->gotoAndStop(GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(run("ms 1240"));
  EXPECT_TRUE(plays("voLevels").empty());
  ASSERT_TRUE(run("ms 20"));
  EXPECT_EQ(plays("voLevels").size(), 1u);
  ASSERT_TRUE(run("expect //lockbubble hidden\ntap //lbtn2\nexpect //lockbubble visible"));
  EXPECT_EQ(plays("voLocked").size(), 1u);
  EXPECT_FALSE(speaking("voLevels"));
  ASSERT_TRUE(run("ms 2500\ntap //lockbubble/spkbtn"));
  EXPECT_EQ(plays("voLocked").size(), 2u);
  root->lowerCurtain();
  ASSERT_TRUE(run("ms 600"));
  EXPECT_FALSE(speaking("voLocked"));

  root->gotoAndStop(GameRoot::FINALE);
  ASSERT_TRUE(run("ms 1240"));
  EXPECT_TRUE(plays("voFinale").empty());
  ASSERT_TRUE(run("ms 20\nexpect //sbubble visible\nexpect //sbubble/spkbtn visible"));
  EXPECT_EQ(plays("voFinale").size(), 1u);
}

}  // namespace
}  // namespace tests::game

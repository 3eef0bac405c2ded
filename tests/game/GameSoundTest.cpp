#include <string>

#include "runtime/media/AudioEngine.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using ::game::GameRoot;

class GameSound : public GameRun {
 protected:
  // Leaves the screen shown by its control once the curtain is up, and waits for the next one.
  void pass(const std::string& control, int next) {
    run("ms 1300\ntap " + control + "\nuntil /game frame " + std::to_string(next) + " within 1200");
  }
  std::size_t bgChannels() const {
    std::size_t count = 0;
    for (const auto& name : sound().playing()) count += name == "bgSnd";
    return count;
  }
};

TEST_F(GameSound, MuteSilencesEverythingAndUnmuteRestartsTheMusic) {
  run("until /game frame 2 within 100\nms 11\nexpect //mute_btn frame 1");
  ASSERT_EQ(bgChannels(), 1u);
  const auto music = runtime::media::AudioEngine::current()->channels();
  // Past the end of the tune it plays on from its beginning.
  const double length = root->music()->length();
  run("ms " + std::to_string(static_cast<int>(length) + 1000));
  EXPECT_TRUE(music[0]->playing());
  EXPECT_GT(music[0]->position(), 900);
  EXPECT_LT(music[0]->position(), 1100);
  run("tap //mute_btn");
  run("expect //mute_btn frame 2");
  EXPECT_TRUE(root->state().soundPaused);
  EXPECT_TRUE(sound().playing().empty());
  EXPECT_TRUE(runtime::media::AudioEngine::current()->channels().empty());

  // Muted: the start button, the lock and the level button make no sound, yet all work.
  run("tap //start_btn\nuntil /game frame 3 within 600");
  run("ms 2800\ntap //sbubble/nxtbtn\nms 1520\ntap /game/nxtbtn\nuntil /game frame 4 within 600");
  run("ms 1300\nuntil //lbtn1/llock frame 30 within 600\ntap //lbtn1\n"
      "until /game frame 5 within 900");
  EXPECT_TRUE(plays("clk").empty());
  EXPECT_TRUE(plays("unlck").empty());
  EXPECT_EQ(plays("bgSnd").size(), 1u);

  // Unmute on the makeup screen: the music starts again from its beginning.
  run("ms 1300\ntap //mute_btn\nexpect //mute_btn frame 1");
  const auto again = plays("bgSnd");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].startMs, 0);
  EXPECT_DOUBLE_EQ(again[1].volume, GameRoot::MUSIC_VOLUME);
  EXPECT_EQ(again[1].plays, GameRoot::MUSIC_LOOPS);
  EXPECT_FALSE(root->state().soundPaused);
  EXPECT_EQ(bgChannels(), 1u);
  run("tap //nxtfbtn\nuntil /game frame 4 within 600");
  EXPECT_EQ(plays("clk").size(), 1u);
}

TEST_F(GameSound, ReplayStopsEverySoundAndTheTitleTurnsItBackOn) {
  run("until /game frame 2 within 100\nms 11\ntap //start_btn\nuntil /game frame 3 within 600");
  run("ms 2800\ntap //sbubble/nxtbtn\nms 1520\ntap /game/nxtbtn\nuntil /game frame 4 within 600");
  run("ms 1300\nuntil //lbtn1/llock frame 30 within 600\ntap //lbtn1\n"
      "until /game frame 5 within 900");
  pass("//nxtfbtn", 4);
  run("ms 1300\nuntil //lbtn2/llock frame 30 within 600\ntap //lbtn2\n"
      "until /game frame 6 within 900");
  pass("//dnbtn", 7);
  pass("//nexttbtn", 8);
  // Muted on the finale, then replay.
  run("ms 1300\ntap //mute_btn\nexpect //mute_btn frame 2\ntap //replay");
  // Start, both levels, the makeup's next and the transition's next; done has a sound of its own
  // and the muted replay none.
  EXPECT_EQ(plays("clk").size(), 5u);
  EXPECT_EQ(plays("done").size(), 1u);
  run("until /game frame 2 within 600");
  EXPECT_TRUE(sound().playing().empty());
  EXPECT_FALSE(root->state().soundPaused);
  run("ms 1");
  EXPECT_EQ(bgChannels(), 1u);
  // The mute button shows its muted frame until the start button is enabled; a press there, once
  // the rising curtain has uncovered it, starts the music again without a second copy.
  run("ms 1149\nexpect //mute_btn frame 2\ntap //mute_btn\nexpect //mute_btn frame 1");
  EXPECT_EQ(bgChannels(), 1u);
  EXPECT_EQ(runtime::media::AudioEngine::current()->channels().size(), 1u);
  run("ms 150\nexpect //mute_btn frame 1\ntap //start_btn");
  EXPECT_EQ(plays("clk").back().timeMs, now());
  // After a replay level 1 is the level again; both cards show the stars of the first play and
  // level 1 opens without its lock.
  run("until /game frame 3 within 600\nms 2800\ntap //sbubble/nxtbtn\nms 1520\ntap /game/nxtbtn\n"
      "until /game frame 4 within 600\nms 1300\nexpect //lbtn1 frame 2\nexpect //lbtn1/star "
      "visible\n"
      "expect //lbtn2/star visible\ntap //lbtn1\nuntil /game frame 5 within 900");
  EXPECT_EQ(plays("unlck").size(), 2u);
}

}  // namespace
}  // namespace tests::game

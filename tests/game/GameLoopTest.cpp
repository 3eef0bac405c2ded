#include <cmath>
#include <string>

#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using ::game::GameRoot;

constexpr double ENABLED_MS = 1250;

class GameLoop : public GameRun {
 protected:
  // Advances the clock to `ms` after `since`.
  bool at(double since, double ms) {
    const double wait = since + ms - now();
    return wait <= 0 || run("ms " + std::to_string(static_cast<long long>(std::ceil(wait))));
  }
  // Waits for the root's entry to the frame; returns the entry's time.
  double enter(int frame) {
    run("until /game frame " + std::to_string(frame) + " within 1000");
    EXPECT_EQ(root->currentFrame(), frame);
    return now();
  }
  // The screen entered at `entry` ignores its control until the curtain is up, then leaves once
  // by it however often it is pressed, with one click (or the control's own sound).
  void leaveBy(const std::string& path, std::initializer_list<std::string_view> control,
               double entry, const std::string& shot, const std::string& click = "clk") {
    const std::size_t clicks = plays(click).size();
    at(entry, ENABLED_MS - 10);
    EXPECT_FALSE(listening(control)) << path << " listens before the curtain is up";
    run("tap " + path + "\nframes 2");
    EXPECT_EQ(plays(click).size(), clicks) << path << " clicked before the curtain was up";
    EXPECT_EQ(curtainY(), GameRoot::CURTAIN_UP) << path << " lowered the curtain too early";
    at(entry, ENABLED_MS + 20);
    EXPECT_TRUE(listening(control)) << path;
    run("shot " + shot + "\ntap " + path + "\ntap " + path);
    EXPECT_FALSE(listening(control)) << path << " still listens after its press";
    EXPECT_EQ(plays(click).size(), clicks + 1) << path;
  }

  // One play from the title's entry back to the title; `first` for the start of the run.
  void playOnce(int pass, bool first) {
    const std::string p = "pass" + std::to_string(pass) + "-";
    double entry = now();
    if (first) {
      // The start button reacts 1 ms after the first entry, the music starts then too.
      EXPECT_FALSE(listening({"start_btn"}));
      run("tap //start_btn\nms 1");
      EXPECT_TRUE(plays("clk").empty());
      EXPECT_TRUE(listening({"start_btn"}));
      const auto music = plays("bgSnd");
      ASSERT_EQ(music.size(), 1u);
      EXPECT_DOUBLE_EQ(music[0].timeMs, entry + 1);
      EXPECT_DOUBLE_EQ(music[0].volume, GameRoot::MUSIC_VOLUME);
      EXPECT_EQ(music[0].plays, GameRoot::MUSIC_LOOPS);
      EXPECT_EQ(music[0].startMs, 0);
      run("expect /game/doll/doll/eshade frame 6\nshot " + p +
          "2-title\ntap //start_btn\n"
          "tap //start_btn");
      EXPECT_EQ(plays("clk").size(), 1u);
      EXPECT_FALSE(listening({"start_btn"}));
      run("ms 400\nshot " + p + "curtain-falling");
    } else {
      leaveBy("//start_btn", {"start_btn"}, entry, p + "2-title");
    }

    // Story: the bubble appears with the curtain up, each page's next control 1.5 s later.
    entry = enter(GameRoot::STORY);
    run("ms 1\nexpect //sbubble hidden\nexpect /game/nxtbtn hidden\nexpect /game/doll/doll/eshade "
        "frame 6");
    at(entry, ENABLED_MS - 10);
    run("expect //sbubble hidden");
    at(entry, ENABLED_MS + 10);
    run("expect //sbubble visible\nexpect //sbubble frame 1\nexpect //sbubble/nxtbtn hidden");
    at(entry, ENABLED_MS + 1490);
    run("expect //sbubble/nxtbtn hidden");
    at(entry, ENABLED_MS + 1520);
    run("shot " + p +
        "3-story-page1\ntap //sbubble/nxtbtn\nexpect //sbubble frame 2\n"
        "expect //sbubble/nxtbtn hidden");
    const double page2 = now();
    at(page2, 1490);
    run("expect /game/nxtbtn hidden");
    at(page2, 1510);
    run("shot " + p + "3-story-page2\ntap /game/nxtbtn\ntap /game/nxtbtn");
    EXPECT_FALSE(listening({"nxtbtn"}));

    // Level select, level 1: its lock opens once the curtain is up; level 2 stays locked. In the
    // second play both levels are finished: their cards are open with their stars.
    levelSelect(1, p, !first);
    entry = enter(GameRoot::MAKEUP);
    leaveBy("//nxtfbtn", {"nxtfbtn"}, entry, p + "5-makeup");
    EXPECT_EQ(root->state().level, 2);
    levelSelect(2, p, !first);
    entry = enter(GameRoot::DRESSUP);
    leaveBy("//dnbtn", {"dnbtn"}, entry, p + "6-dressup", "done");
    entry = enter(GameRoot::TRANSITION);
    leaveBy("//nexttbtn", {"nexttbtn"}, entry, p + "7-transition");
    entry = enter(GameRoot::FINALE);
    leaveBy("//replay", {"replay"}, entry, p + "8-finale");

    // Replay: every sound stops before the title's entry; the music starts 1 ms after it.
    enter(GameRoot::TITLE);
    EXPECT_TRUE(sound().playing().empty());
    EXPECT_GT(curtainY(), 0);
    const std::size_t music = plays("bgSnd").size();
    run("ms 1");
    ASSERT_EQ(plays("bgSnd").size(), music + 1);
    EXPECT_EQ(sound().playing(), std::vector<std::string>{"bgSnd"});
    EXPECT_EQ(root->state().level, 1);
  }

  void levelSelect(int level, const std::string& p, bool finishedBefore) {
    const std::string open = "//lbtn" + std::to_string(level);
    const std::string shut = "//lbtn" + std::to_string(3 - level);
    // Level 1 is finished by the time level 2 opens.
    const bool shutFinished = finishedBefore || level == 2;
    const double entry = enter(GameRoot::LEVEL_SELECT);
    const std::size_t unlocks = plays("unlck").size();
    const std::size_t clicks = plays("clk").size();
    const std::size_t lockedTaps = plays("lockedTap").size();
    at(entry, ENABLED_MS - 10);
    if (finishedBefore) {
      run("expect " + open + " frame 2\nexpect " + open + "/llock hidden\nexpect " + open +
          "/star visible\ntap " + open);
    } else {
      run("expect " + open + "/llock frame 1\nexpect " + open + " frame 1\nexpect " + open +
          "/star hidden\ntap " + open);
    }
    EXPECT_EQ(plays("unlck").size(), unlocks);
    at(entry, ENABLED_MS + 10);
    EXPECT_EQ(plays("unlck").size(), unlocks + (finishedBefore ? 0 : 1));
    run("shot " + p + "4-level" + std::to_string(level) + "-opening");
    if (!finishedBefore) run("until " + open + "/llock frame 30 within 600");
    run("expect " + open + " frame 2");
    if (shutFinished) {
      run("expect " + shut + " frame 2\nexpect " + shut + "/star visible");
    } else {
      run("expect " + shut + " frame 1\nexpect " + shut + "/llock frame 1\nexpect " + shut +
          "/star hidden");
    }
    // The other level's button only says what comes first; locked, it shakes as well.
    run("tap " + shut + "\nms 600\nexpect /game frame 4");
    EXPECT_EQ(plays("clk").size(), clicks);
    EXPECT_EQ(plays("lockedTap").size(), lockedTaps + (shutFinished ? 0 : 1));
    // Pointer over and off the open button lights its panel and back.
    run("move " + open + "\nexpect " + open + "/panel frame 2\nshot " + p + "4-level" +
        std::to_string(level) + "-open\nmove 400 590\nexpect " + open + "/panel frame 1");
    run("tap " + open + "\ntap " + open);
    EXPECT_EQ(plays("clk").size(), clicks + 1);
    EXPECT_FALSE(listening({open.substr(2)}));
    // The level starts 250 ms after the press, through the curtain.
    run("ms 240\nexpect /game frame 4");
    EXPECT_EQ(curtainY(), GameRoot::CURTAIN_UP);
  }
};

TEST_F(GameLoop, TwiceThroughEveryScreenByPressesAlone) {
  const double entry = enter(GameRoot::TITLE);
  EXPECT_EQ(curtainY(), GameRoot::CURTAIN_UP);
  EXPECT_LE(entry, 100);
  playOnce(1, true);
  if (HasFailure()) return;
  playOnce(2, false);
  for (const char* screen :
       {"2-title", "3-story-page1", "3-story-page2", "4-level1-open", "4-level2-open", "5-makeup",
        "6-dressup", "7-transition", "8-finale"}) {
    EXPECT_TRUE(fs::exists(out / ("pass1-" + std::string(screen) + ".png"))) << screen;
  }
  // Music never doubles: one channel at a time, looping.
  EXPECT_EQ(sound().playing(), std::vector<std::string>{"bgSnd"});
}

}  // namespace
}  // namespace tests::game

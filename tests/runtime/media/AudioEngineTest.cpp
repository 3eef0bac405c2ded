/*
 * Checks the audio engine's timing and bookkeeping without a sound device. A test plays a Sound,
 * which gives a SoundChannel, then calls pump() with a time in milliseconds; the engine moves on
 * to that time and completes the channels whose end has come. The recording backend logs what the
 * engine tells it, and the tests compare that log with the channel's position and its count of
 * completions. Sounds go to the engine installed with setCurrent(), so that has to happen before
 * play().
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "runtime/media/AudioEngine.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/media/SilentAudioBackend.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundMixer.h"

namespace runtime::media {
namespace {

using Action = RecordingAudioBackend::Action;

// A sound of exactly `ms` milliseconds at 1 kHz.
std::shared_ptr<Sound> silence(const std::string& name, int ms) {
  // The samples are zero-initialised. With one channel at 1000 samples a second each sample lasts
  // 1 ms, so 80 samples make 80 ms.
  return std::make_shared<Sound>(
      std::make_shared<const SoundData>(1000, 1, std::vector<std::int16_t>(ms)), name);
}

// Installs a new engine for each test and takes it away afterwards, since the current engine is
// shared state that would otherwise carry over into the next test.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioEngine::setCurrent(engine); }
  void TearDown() override { AudioEngine::setCurrent(nullptr); }

  // Counts the channel's completions.
  std::shared_ptr<int> completions(SoundChannel& channel) {
    // The listener holds its own share of the counter, so it stays valid however long the channel
    // lives.
    auto count = std::make_shared<int>(0);
    channel.addEventListener(SoundChannel::SOUND_COMPLETE, [count](events::Event&) { ++*count; });
    return count;
  }

  // Declared before the engine, whose initialiser uses it.
  std::shared_ptr<RecordingAudioBackend> recording = std::make_shared<RecordingAudioBackend>();
  std::shared_ptr<AudioEngine> engine = std::make_shared<AudioEngine>(recording);
};

// Started at 500, the 80 ms sound ends at 580: nothing at 579, completion at exactly 580, and no
// second one at 700. The position then stays at the sound's length.
TEST_F(AudioEngineTest, PlayOnceCompletesAtItsEndAndIsRecorded) {
  engine->pump(500);
  const auto channel = silence("clk", 80)->play();
  const auto done = completions(*channel);
  engine->pump(540);
  EXPECT_DOUBLE_EQ(channel->position(), 40);
  EXPECT_TRUE(channel->playing());
  engine->pump(579);
  EXPECT_EQ(*done, 0);
  engine->pump(580);
  engine->pump(700);
  EXPECT_EQ(*done, 1);
  EXPECT_FALSE(channel->playing());
  EXPECT_DOUBLE_EQ(channel->position(), 80);
  EXPECT_EQ(recording->toText(),
            "500 play clk voice=1 volume=1 pan=0 start=0 plays=1\n"
            "580 complete clk voice=1 volume=1 pan=0\n");
}

// A loop returns to the start time, not to 0. From 200 in a 1000 ms sound a pass lasts 800 ms, so
// at 900 the second pass is 100 ms in, at position 300, and two passes end at 1600. Loop counts of
// 0 and -4 both play once, and a start time beyond the end is held at 1000.
TEST_F(AudioEngineTest, LoopsRepeatFromTheStartTimeThenComplete) {
  const auto sound = silence("tune", 1000);
  struct Case {
    double startTime;
    int loops;
    double at;
    double position;
    double endMs;
  };
  for (const Case c :
       {Case{0, 3, 2250, 250, 3000}, Case{200, 2, 900, 300, 1600}, Case{0, 0, 400, 400, 1000},
        Case{0, -4, 400, 400, 1000}, Case{1500, 2, 0, 1000, 0}}) {
    SCOPED_TRACE(std::to_string(c.startTime) + " x" + std::to_string(c.loops));
    // The cases share one engine whose time runs on, so each measures from its own start.
    const double t0 = engine->now();
    const auto channel = sound->play(c.startTime, c.loops);
    const auto done = completions(*channel);
    engine->pump(t0 + c.at);
    EXPECT_DOUBLE_EQ(channel->position(), c.position);
    engine->pump(t0 + c.endMs - 1);
    // With an end of 0 the channel was already due at the pump before, so its one completion has
    // come by now.
    EXPECT_EQ(*done, c.endMs == 0 ? 1 : 0);
    engine->pump(t0 + c.endMs);
    EXPECT_EQ(*done, 1);
  }
}

TEST_F(AudioEngineTest, EndlessLoopKeepsPlayingAndWrapsItsPosition) {
  const auto channel = silence("bgSnd", 28800)->play(0, INT_MAX);
  const auto done = completions(*channel);
  engine->pump(1e9 + 100);  // eleven and a half days
  EXPECT_EQ(*done, 0);
  EXPECT_TRUE(channel->playing());
  // The 28800 ms sound has gone round 34722 times, or 999993600 ms, which leaves a position of
  // 6500.
  EXPECT_NEAR(channel->position(), std::fmod(1e9 + 100, 28800), 1e-6);
  EXPECT_EQ(recording->playing(), std::vector<std::string>{"bgSnd"});
  EXPECT_EQ(recording->entries().front().plays, INT_MAX);
}

// The end moves to the close of the pass under way. Ended at 250, a 100 ms loop stops at 300. From
// a start time of 40 a pass lasts 60 ms, so ending at 70 falls in the second pass and gives 120.
// In a last or single pass the end stays where it was.
TEST_F(AudioEngineTest, EndingTheLoopingCompletesAtTheEndOfTheLoopUnderWay) {
  const auto sound = silence("tune", 100);
  struct Case {
    double startTime;
    int loops;
    double endAt;
    double endMs;
  };
  // An endless loop, a loop from a start time, the last loop already under way, one play.
  for (const Case c : {Case{0, INT_MAX, 250, 300}, Case{40, 5, 70, 120}, Case{0, 3, 230, 300},
                       Case{0, 1, 50, 100}}) {
    SCOPED_TRACE(std::to_string(c.startTime) + " x" + std::to_string(c.loops));
    const double t0 = engine->now();
    const auto channel = sound->play(c.startTime, c.loops);
    const auto done = completions(*channel);
    engine->pump(t0 + c.endAt);
    channel->endLooping();
    // endMs() is in engine time, not counted from the start of the channel, hence the added t0.
    EXPECT_DOUBLE_EQ(channel->endMs(), t0 + c.endMs);
    engine->pump(t0 + c.endMs - 1);
    EXPECT_EQ(*done, 0);
    EXPECT_TRUE(channel->playing());
    engine->pump(t0 + c.endMs);
    EXPECT_EQ(*done, 1);
    EXPECT_TRUE(recording->playing().empty());
  }
}

TEST_F(AudioEngineTest, StopBeforeTheEndGivesNoCompletionAndFreezesThePosition) {
  const auto channel = silence("clk", 100)->play();
  const auto done = completions(*channel);
  engine->pump(30);
  channel->stop();
  // A second stop must do nothing; the log below holds a single STOP.
  channel->stop();
  engine->pump(1000);
  EXPECT_EQ(*done, 0);
  EXPECT_DOUBLE_EQ(channel->position(), 30);
  ASSERT_EQ(recording->entries(Action::STOP).size(), 1u);
  EXPECT_DOUBLE_EQ(recording->entries(Action::STOP)[0].timeMs, 30);
  EXPECT_TRUE(recording->entries(Action::COMPLETE).empty());
}

TEST_F(AudioEngineTest, VolumeChangesOfChannelsAndOfTheMixAreRecorded) {
  const auto music = silence("bgSnd", 5000)->play(0, INT_MAX);
  music->setSoundTransform({0.3, 0});
  engine->pump(10);
  const auto click = silence("clk", 80)->play(0, 0, {0.5, -0.25});
  // The mix multiplies volumes and adds pans: the music goes to 0.3 * 0.5 = 0.15 with pan 0 + 0.5,
  // the click to 0.5 * 0.5 = 0.25 with pan -0.25 + 0.5 = 0.25. The channels' own transforms stay
  // as they were set; the backend gets the combined values.
  SoundMixer::setSoundTransform({0.5, 0.5});
  EXPECT_EQ(SoundMixer::soundTransform(), (SoundTransform{0.5, 0.5}));
  EXPECT_EQ(music->soundTransform(), (SoundTransform{0.3, 0}));
  EXPECT_EQ(recording->toText(),
            "0 play bgSnd voice=1 volume=1 pan=0 start=0 plays=2147483647\n"
            "0 volume bgSnd voice=1 volume=0.3 pan=0\n"
            "10 play clk voice=2 volume=0.5 pan=-0.25 start=0 plays=1\n"
            "10 volume bgSnd voice=1 volume=0.15 pan=0.5\n"
            "10 volume clk voice=2 volume=0.25 pan=0.25\n");
  // A stopped channel keeps its transform and tells the backend nothing more.
  click->stop();
  click->setSoundTransform({1, 0});
  EXPECT_EQ(recording->entries(Action::VOLUME).size(), 3u);
}

TEST_F(AudioEngineTest, StopAllStopsEveryChannelAtOnce) {
  const auto music = silence("bgSnd", 5000)->play(0, INT_MAX);
  const auto musicDone = completions(*music);
  silence("clk", 80)->play();  // nobody holds this channel: it plays on anyway
  silence("unlck", 600)->play();
  engine->pump(40);
  EXPECT_EQ(recording->playing(), (std::vector<std::string>{"bgSnd", "clk", "unlck"}));
  EXPECT_EQ(engine->channels().size(), 3u);
  SoundMixer::stopAll();
  // Well past the ends of the two short sounds, so a completion still pending would show up here.
  engine->pump(10000);
  EXPECT_TRUE(recording->playing().empty());
  EXPECT_TRUE(engine->channels().empty());
  EXPECT_EQ(recording->entries(Action::STOP).size(), 3u);
  EXPECT_TRUE(recording->entries(Action::COMPLETE).empty());
  EXPECT_EQ(*musicDone, 0);
}

// The channel that play() returns is dropped at once, so the engine itself has to keep it alive
// until it completes.
TEST_F(AudioEngineTest, UnheldChannelPlaysToItsEnd) {
  silence("clk", 80)->play();
  engine->pump(80);
  ASSERT_EQ(recording->entries(Action::COMPLETE).size(), 1u);
  EXPECT_EQ(recording->entries(Action::COMPLETE)[0].sound, "clk");
}

// Both sounds end at 100, but a started first and completes first. Its listener changes the set of
// channels while pump() is working through it, so pump() must cope with channels that stop or
// appear meanwhile.
TEST_F(AudioEngineTest, CompletionListenersMayPlayAndStopSounds) {
  const auto a = silence("a", 100)->play();
  const auto b = silence("b", 100)->play();
  std::shared_ptr<SoundChannel> next;
  a->addEventListener(SoundChannel::SOUND_COMPLETE, [&](events::Event& e) {
    EXPECT_EQ(e.target(), a.get());
    SoundMixer::stopAll();
    // Starts at 100, inside the running pump, and therefore ends at 150. The log shows no stop for
    // a, which had already completed when stopAll() ran.
    next = silence("c", 50)->play();
  });
  const auto bDone = completions(*b);
  engine->pump(100);
  EXPECT_EQ(*bDone, 0);  // stopped by a's listener before its own turn
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->playing());
  engine->pump(150);
  EXPECT_FALSE(next->playing());
  EXPECT_EQ(recording->toText(),
            "0 play a voice=1 volume=1 pan=0 start=0 plays=1\n"
            "0 play b voice=2 volume=1 pan=0 start=0 plays=1\n"
            "100 complete a voice=1 volume=1 pan=0\n"
            "100 stop b voice=2 volume=1 pan=0\n"
            "100 play c voice=3 volume=1 pan=0 start=0 plays=1\n"
            "150 complete c voice=3 volume=1 pan=0\n");
}

TEST_F(AudioEngineTest, TimeComesFromTheTimeSourceAndNeverRunsBackwards) {
  double clock = 1234;
  engine->setTimeSource([&] { return clock; });
  const auto channel = silence("clk", 80)->play();
  EXPECT_DOUBLE_EQ(recording->entries().back().timeMs, 1234);
  clock = 1264;
  // The position follows the time source without a pump: 1264 - 1234 = 30.
  EXPECT_DOUBLE_EQ(channel->position(), 30);
  // The sound ended at 1234 + 80 = 1314, so this pump completes it. The clock then drops to 1200,
  // but the engine stays at the latest time it has seen.
  engine->pump(1320);
  clock = 1200;
  EXPECT_DOUBLE_EQ(engine->now(), 1320);
  EXPECT_FALSE(channel->playing());
}

// Two plays of 600 ms end at 1200. The loop pumps in steps of a sixtieth of a second, as a game
// would, and runs past the end to show that completion comes once.
TEST(AudioEngineSilentTest, SilentEngineKeepsTimeAndCompletesOnTheClock) {
  const auto engine = std::make_shared<AudioEngine>(std::make_shared<SilentAudioBackend>("none"));
  AudioEngine::setCurrent(engine);
  EXPECT_EQ(engine->backend().name(), "silent");
  const auto channel = silence("unlck", 600)->play(0, 2);
  int done = 0;
  channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](events::Event&) { ++done; });
  for (double t = 0; t <= 1300; t += 1000.0 / 60) {
    engine->pump(t);
    if (t < 1200) {
      EXPECT_NEAR(channel->position(), std::fmod(t, 600), 1e-9) << t;
    }
  }
  EXPECT_EQ(done, 1);
  // Without any engine installed, sounds still play silently.
  AudioEngine::setCurrent(nullptr);
  EXPECT_EQ(AudioEngine::current()->backend().name(), "silent");
  EXPECT_TRUE(silence("clk", 10)->play()->playing());
  AudioEngine::setCurrent(nullptr);
}

TEST_F(AudioEngineTest, ReplacedBackendEndsItsVoicesAndTheChannelsFinishSilently) {
  const auto channel = silence("bgSnd", 1000)->play();
  const auto done = completions(*channel);
  const auto next = std::make_shared<RecordingAudioBackend>();
  // The old backend must be told to end its voices, while the channel keeps its place in time and
  // still completes at 1000. Sounds played afterwards go to the new backend.
  engine->setBackend(next);
  EXPECT_TRUE(recording->playing().empty());
  engine->pump(1000);
  EXPECT_EQ(*done, 1);
  silence("clk", 10)->play();
  EXPECT_EQ(next->playing(), std::vector<std::string>{"clk"});
}

// Play must not complete an empty sound on the spot, or a listener added afterwards would miss it.
// A pump completes it even though time stands still at 0, and the five loops still give one
// completion.
TEST_F(AudioEngineTest, EmptySoundCompletesOnTheNextPump) {
  const auto channel = silence("nothing", 0)->play(0, 5);
  const auto done = completions(*channel);
  EXPECT_EQ(*done, 0);
  engine->pump(0);
  EXPECT_EQ(*done, 1);
}

}  // namespace
}  // namespace runtime::media

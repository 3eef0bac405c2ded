/*
 * Checks the engine's sound layer against a backend that records what it is told to play, stop and
 * complete, so nothing is heard and no real time passes. The fixture makes an audio engine on that
 * backend current and empties the shared sound manager around each test. A test registers silent
 * sounds of known length, plays them through the manager or directly, moves the audio clock, and
 * reads the recorded entries. The last test goes the whole way from a loader on a stage to playing
 * music.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_engine/entity/Entity.h"
#include "game_engine/sound/ExtSound.h"
#include "game_engine/sound/SoundLoader.h"
#include "game_engine/sound/SoundManager.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/media/AudioEngine.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/services/ServicesContext.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game_engine::sound {
namespace {

using runtime::media::RecordingAudioBackend;
using Action = RecordingAudioBackend::Action;

// A silent sound of exactly `ms` milliseconds, named as a library symbol would be.
std::shared_ptr<runtime::media::Sound> sound(const std::string& name, int ms = 100) {
  // At 1000 samples a second on one channel, one sample lasts 1 ms, so the number of samples is
  // the length.
  return std::make_shared<runtime::media::Sound>(
      std::make_shared<const runtime::media::SoundData>(1000, 1, std::vector<std::int16_t>(ms)),
      name);
}

// The times given to at() are points on the audio clock, not steps: at(250) followed by at(299)
// moves on by 49 ms. The service context is the first member, so it is in place before the last
// one fetches the manager.
class EngineSound : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    runtime::media::AudioEngine::setCurrent(engine);
    manager.reset();
  }
  void TearDown() override {
    // The manager is emptied while this test's engine is still the current one.
    manager.reset();
    runtime::media::AudioEngine::setCurrent(nullptr);
  }
  // Moves the audio clock on, completing what ends by then.
  void at(double ms) { engine->pump(ms); }
  // The volume of the latest voice event of the sound.
  double volumeOf(const std::string& name) const {
    // Stays -1, which is no valid volume, when the sound has no entry at all; otherwise the last
    // matching entry wins.
    double volume = -1;
    for (const auto& entry : recording->entries()) {
      if (entry.sound == name) volume = entry.volume;
    }
    return volume;
  }
  std::size_t count(Action action, const std::string& name) const {
    std::size_t n = 0;
    for (const auto& entry : recording->entries(action)) n += entry.sound == name ? 1 : 0;
    return n;
  }

  std::shared_ptr<RecordingAudioBackend> recording = std::make_shared<RecordingAudioBackend>();
  std::shared_ptr<runtime::media::AudioEngine> engine =
      std::make_shared<runtime::media::AudioEngine>(recording);
  SoundManager& manager = SoundManager::singleton();
};

TEST_F(EngineSound, APlaybacksVolumeHoldsForThatPlaybackOnly) {
  manager.addSound(sound("Click"), 0.4);
  manager.playSound("Click", 0.8);
  EXPECT_DOUBLE_EQ(volumeOf("Click"), 0.8);
  at(100);
  EXPECT_FALSE(manager.getSound("Click")->playing());
  EXPECT_DOUBLE_EQ(manager.getSound("Click")->volume(), 0.4);
  manager.playSound("Click");
  EXPECT_DOUBLE_EQ(volumeOf("Click"), 0.4);
}

TEST_F(EngineSound, LoopSoundOnAPlayingSoundStartsALoopInItsPlace) {
  manager.addSound(sound("Hover"));
  manager.playSound("Hover");
  at(50);
  manager.loopSound("Hover");
  EXPECT_EQ(count(Action::STOP, "Hover"), 1u);
  ASSERT_EQ(count(Action::PLAY, "Hover"), 2u);
  // The loop reaches the backend as one play with a very high number of repeats, not as a new play
  // for each round.
  EXPECT_GT(recording->entries(Action::PLAY).back().plays, 1000);
  at(1000);
  EXPECT_TRUE(manager.getSound("Hover")->playing());
}

// The earlier playback of an overlapping play goes on to its end without looping: nothing is
// left sounding that stop() cannot reach.
TEST_F(EngineSound, AnOverlappingPlayOfALoopEndsTheEarlierLoopAtItsEnd) {
  manager.addSound(sound("Hover"));
  manager.loopSound("Hover", -1, true);
  // The first loop has rounds ending at 100, 200 and 300 ms, so at 250 it is in its third. The
  // second loop starts here, and the two sound together until 300, when only the newer one is
  // left.
  at(250);
  manager.loopSound("Hover", -1, true);
  at(299);
  EXPECT_EQ(recording->playing(), (std::vector<std::string>{"Hover", "Hover"}));
  at(300);
  EXPECT_EQ(count(Action::COMPLETE, "Hover"), 1u) << "the first ends with its third loop";
  EXPECT_EQ(recording->playing(), std::vector<std::string>{"Hover"});
  EXPECT_TRUE(manager.getSound("Hover")->playing());
  manager.stopAllSounds();
  EXPECT_TRUE(recording->playing().empty());
}

// A sound started while the switch is off still plays, but at volume 0. It lasts 1000 ms and the
// clock is not moved, so it is the same playback that gets its 0.6 back.
TEST_F(EngineSound, SoundsOffMutesWhatPlaysAndOnGivesTheVolumeBack) {
  manager.addSound(sound("Click", 1000), 0.6);
  manager.set_sounds_on(false);
  manager.playSound("Click");
  EXPECT_TRUE(manager.getSound("Click")->mute());
  EXPECT_DOUBLE_EQ(volumeOf("Click"), 0);
  manager.set_sounds_on(true);
  EXPECT_FALSE(manager.getSound("Click")->mute());
  EXPECT_DOUBLE_EQ(volumeOf("Click"), 0.6);
  // unMuteSounds does nothing while the switch is off.
  manager.set_sounds_on(false);
  manager.unMuteSounds();
  EXPECT_TRUE(manager.getSound("Click")->mute());
}

TEST_F(EngineSound, VolumeSetWhileMutedIsTheVolumeAfterUnmuting) {
  ExtSound ext(sound("Click"));
  ext.setMute(true);
  ext.setVolume(0.5);
  // While muted, the volume reads as 0, though the 0.5 just set is kept for later.
  EXPECT_DOUBLE_EQ(ext.volume(), 0);
  ext.setMute(false);
  EXPECT_DOUBLE_EQ(ext.volume(), 0.5);
  ext.setVolume(1.5);  // out of range: ignored
  EXPECT_DOUBLE_EQ(ext.volume(), 0.5);
}

TEST_F(EngineSound, PauseRemembersThePositionAndPlayGoesOnFromThere) {
  auto ext = std::make_shared<ExtSound>(sound("Music", 1000));
  ext->setLoop(true);
  ext->play();
  at(300);
  ext->pause();
  EXPECT_TRUE(ext->paused());
  EXPECT_DOUBLE_EQ(ext->position(), 300);
  // Resumed at clock time 300 from position 300, the remaining 700 ms end at 1000, which is where
  // the loop begins again from 0.
  ext->play();
  EXPECT_DOUBLE_EQ(recording->entries(Action::PLAY).back().startMs, 300);
  // The resumed part plays to its end, then the loop starts again from the top.
  at(1000);
  EXPECT_TRUE(ext->playing());
  EXPECT_DOUBLE_EQ(recording->entries(Action::PLAY).back().startMs, 0);
}

TEST_F(EngineSound, MusicChangesOnlyToAnotherRegisteredMusic) {
  manager.addMusic(sound("Music", 1000));
  manager.addMusic(sound("MusicNight", 1000));
  manager.setMusic("Music");
  manager.setMusic("Music");  // the current one: no restart
  EXPECT_EQ(count(Action::PLAY, "Music"), 1u);
  // An unregistered name leaves the current music as it was.
  manager.setMusic("Nothing");
  EXPECT_EQ(manager.music(), "Music");
  manager.set_music_on(false);
  // Switching the music off does not block a change: the old one is stopped and the new one
  // becomes current, but muted.
  manager.setMusic("MusicNight");
  EXPECT_EQ(count(Action::STOP, "Music"), 1u);
  EXPECT_EQ(manager.music(), "MusicNight");
  EXPECT_TRUE(manager.getMusic("MusicNight")->mute());
  // Music is not among the sounds.
  EXPECT_FALSE(manager.isRegistered("Music"));
}

TEST_F(EngineSound, AnUnregisteredNameWarnsUnlessWarningsAreOff) {
  ConsoleLines console;
  manager.playSound("Nope");
  manager.removeWarning();
  manager.playSound("Nope");
  manager.resumeWarning();
  EXPECT_EQ(console.lines, std::vector<std::string>{
                               "[SoundManager] Warning: Attempted to play an unregistered sound "
                               "\"Nope\""});
}

// An entry is a sound with an optional volume and says nothing about its kind. Music and
// NightMusic nevertheless end up as music, and Click among the sounds.
class DemoLoader : public SoundLoader {
 public:
  DemoLoader() {
    list = {{sound("Music", 1000), 0.5},
            {sound("NightMusic", 1000), std::nullopt},
            {sound("Click"), 0.7}};
  }
};

TEST_F(EngineSound, ALoaderRegistersItsSoundsAndStartsTheMusicNamedMusic) {
  runtime::driver::HeadlessHost host(100, 100);
  // Set once more after the host is made, so that the loader plays through the engine this test
  // records, whatever the host has set up for itself.
  runtime::media::AudioEngine::setCurrent(engine);
  host.player().stage().addChild(entity::Entity::make<DemoLoader>());
  host.advanceFrames(1);
  EXPECT_EQ(manager.music(), "Music");
  EXPECT_TRUE(manager.getMusic("Music")->playing());
  EXPECT_DOUBLE_EQ(manager.getMusic("Music")->volume(), 0.5);
  // Asserted and not just expected, because the next line uses the result as a pointer.
  ASSERT_TRUE(manager.getMusic("NightMusic"));
  EXPECT_FALSE(manager.getMusic("NightMusic")->playing());
  ASSERT_TRUE(manager.isRegistered("Click"));
  EXPECT_DOUBLE_EQ(manager.getSound("Click")->volume(), 0.7);
}

}  // namespace
}  // namespace game_engine::sound

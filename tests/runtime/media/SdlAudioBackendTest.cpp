#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/media/AudioEngine.h"
#include "runtime/media/SdlAudioBackend.h"
#include "runtime/media/SilentAudioBackend.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundDecoder.h"
#include "tests/runtime/media/TestAudio.h"
#include "tests/runtime/system/BinaryTree.h"
#include "tests/runtime/system/advanceUntil.h"

namespace runtime::media {
namespace {

// Runs under SDL's dummy driver, which mixes on its own thread like a real device but needs
// none; the disk driver is the one that cannot open a file in a missing folder.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  void TearDown() override {
    AudioEngine::setCurrent(nullptr);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
};

TEST_F(SdlAudioBackendTest, PlaysMoreVoicesThanMixerChannelsAndEndsThemAll) {
  std::string error;
  const auto backend = SdlAudioBackend::open(&error);
  ASSERT_TRUE(backend) << error;
  EXPECT_GT(backend->deviceRate(), 0);
  std::string second;
  EXPECT_FALSE(SdlAudioBackend::open(&second));
  EXPECT_EQ(second, "the audio device is already open");

  const auto engine = std::make_shared<AudioEngine>(backend);
  AudioEngine::setCurrent(engine);
  const auto mono = Sound::fromBytes(
      tests::media::wavBytes(tests::media::tone(440, 22050, 1, 22050), 22050, 1), "mono");
  const auto stereo = Sound::fromBytes(
      tests::media::vorbisBytes(tests::media::tone(660, 48000, 2, 48000), 48000, 2), "stereo");
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < SdlAudioBackend::MIXER_CHANNELS + 8; ++i) {
    const auto& sound = i % 2 ? mono : stereo;
    channels.push_back(sound->play(i * 5.0, i % 3 ? 1 : INT_MAX, {0.5, i % 5 * 0.5 - 1}));
  }
  // The voices beyond the mixer's channels go on silently.
  EXPECT_EQ(backend->voicesOnChannels(), std::size_t{SdlAudioBackend::MIXER_CHANNELS});
  EXPECT_EQ(Mix_Playing(-1), SdlAudioBackend::MIXER_CHANNELS);
  channels[3]->setSoundTransform({0.2, 1});
  channels[4]->stop();
  EXPECT_EQ(backend->voicesOnChannels(), std::size_t{SdlAudioBackend::MIXER_CHANNELS - 1});
  engine->stopAll();
  EXPECT_EQ(backend->voicesOnChannels(), 0u);
  // Stopped voices fade out rather than break off.
  for (int channel = 0; channel < SdlAudioBackend::MIXER_CHANNELS; ++channel) {
    EXPECT_TRUE(Mix_Playing(channel) == 0 || Mix_FadingChannel(channel) == MIX_FADING_OUT);
  }
  // A new voice gets a channel at once, even while every channel is still fading.
  const auto again = mono->play();
  EXPECT_EQ(backend->voicesOnChannels(), 1u);
  int steady = 0;
  for (int channel = 0; channel < SdlAudioBackend::MIXER_CHANNELS; ++channel) {
    if (Mix_Playing(channel) != 0 && Mix_FadingChannel(channel) == MIX_NO_FADING) {
      ++steady;
      EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);  // not the cut fade's level
    }
  }
  EXPECT_EQ(steady, 1);
  engine->pump(1000);
  EXPECT_FALSE(again->playing());
  EXPECT_EQ(backend->voicesOnChannels(), 0u);
}

// The disk driver with a delay of 1 ms a buffer writes the mix many times faster than it plays,
// and the file shows the samples the device would have played.
TEST_F(SdlAudioBackendTest, AVoiceStartingAtItsPeakRisesWithoutAStep) {
  namespace fs = std::filesystem;
  const fs::path file = tests::binaryTree() / "sdl-audio-ramp.raw";
  fs::remove(file);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  std::string error;
  auto backend = SdlAudioBackend::open(&error, file.string());
  ASSERT_TRUE(backend) << error;
  ASSERT_EQ(backend->deviceChannels(), 2);
  const int rate = backend->deviceRate();
  const auto engine = std::make_shared<AudioEngine>(backend);
  AudioEngine::setCurrent(engine);
  // A 500 Hz tone at half scale; a quarter period (0.5 ms) on, it is at its peak.
  const auto tone = Sound::fromBytes(
      tests::media::wavBytes(tests::media::tone(500, 8000, 1, 8000), 8000, 1), "tone");
  const auto channel = tone->play(0.5);
  const auto wanted = fs::file_size(file) + static_cast<std::uintmax_t>(rate) * 4 / 5;
  ASSERT_TRUE(tests::runtime::system::advanceUntil(
      [] {}, [&] { return fs::file_size(file) > wanted; }, std::chrono::seconds(10)));
  AudioEngine::setCurrent(nullptr);
  channel->stop();
  backend.reset();
  unsetenv("SDL_DISKAUDIODELAY");

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(std::min<std::uintmax_t>(fs::file_size(file), wanted));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::vector<int> left;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 4) {
    left.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                             static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  }
  std::size_t onset = 0;
  while (onset < left.size() && left[onset] == 0) ++onset;
  ASSERT_LT(onset + static_cast<std::size_t>(rate) / 10, left.size());
  // The first sample is a sliver of the peak; 5 ms on, the tone sounds in full.
  EXPECT_LT(std::abs(left[onset]), 500);
  int loudest = 0;
  for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(rate) / 20; ++i) {
    EXPECT_LT(std::abs(left[onset + i + 1] - left[onset + i]), 3000) << i;
    loudest = std::max(loudest, std::abs(left[onset + i]));
  }
  EXPECT_GT(loudest, 15000);
  fs::remove(file);
}

TEST_F(SdlAudioBackendTest, NoDeviceGivesASilentBackendThatSaysWhy) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  const auto backend = SdlAudioBackend::openOrSilent("/nonexistent-folder/out.raw");
  ASSERT_EQ(backend->name(), "silent");
  const auto& reason = static_cast<SilentAudioBackend&>(*backend).reason();
  EXPECT_NE(reason.find("no audio device"), std::string::npos) << reason;
  // The device is free again afterwards.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  EXPECT_TRUE(SdlAudioBackend::open());
}

}  // namespace
}  // namespace runtime::media

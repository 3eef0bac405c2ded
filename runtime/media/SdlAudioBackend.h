#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/media/AudioBackend.h"

struct Mix_Chunk;

namespace runtime::media {

// Plays voices through SDL2_mixer. Sounds are converted to the device's format once and shared
// by every voice that plays them. Each voice owns one mixer channel until the mixer has let it
// go: a voice that ends on the clock plays out what the device still has to play, and a stopped
// one fades out over STOP_FADE_MS instead of breaking off with a click. A voice whose first
// sample is away from silence (a loop cut at its seam, a resumed sound) rises over START_RAMP_MS,
// sample by sample on the mixer's thread, since the mixer's own fades step once a buffer. A new
// voice that finds every channel taken cuts the oldest of those endings short. Under
// SDL_AUDIODRIVER=disk the mix lands in the file SDL_DISKAUDIOFILE (or the device name given).
class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr int MIXER_CHANNELS = 32;
  static constexpr int STOP_FADE_MS = 15;
  static constexpr int START_RAMP_MS = 5;
  // A first sample above this level (of 32767) starts the voice on the ramp.
  static constexpr int START_STEP = 256;

  // Opens the audio device; nullptr with `error` filled when none opens. One at a time.
  static std::shared_ptr<SdlAudioBackend> open(std::string* error = nullptr,
                                               const std::string& device = {});
  // The device, or a silent backend that says why there is none.
  static std::shared_ptr<AudioBackend> openOrSilent(const std::string& device = {});

  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string name() const override { return "sdl"; }
  void start(const Voice& voice, double nowMs) override;
  void setMix(int voice, const SoundTransform& mix, double nowMs) override;
  void stop(int voice, double nowMs) override;
  void finish(int voice, double nowMs) override;
  void endAt(int voice, double endMs, double nowMs) override;
  void setPaused(bool paused) override;

  int deviceRate() const { return rate_; }
  int deviceChannels() const { return channels_; }
  // Voices that hold a mixer channel; voices beyond the mixer's channels play on silently.
  std::size_t voicesOnChannels() const { return playing_.size(); }

 private:
  using Buffer = std::vector<std::uint8_t>;

  struct Converted {
    std::weak_ptr<const SoundData> source;
    std::shared_ptr<Buffer> bytes;
  };

  struct Playing {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<Buffer> bytes;
  };

  // The gain ramp of the voice on one mixer channel, read and advanced on the mixer's thread.
  struct StartRamp {
    int frame = 0;
    int frames = 0;
    int channels = 0;
  };

  SdlAudioBackend(int rate, std::uint16_t format, int channels);
  static void rampIn(int channel, void* stream, int length, void* ramp);
  std::shared_ptr<Buffer> converted(const std::shared_ptr<const SoundData>& data);
  void applyMix(const Playing& p, const SoundTransform& mix);
  // Moves a voice to the endings that keep their channel until the mixer is done with it.
  void retire(int voice);
  // Frees the channels of endings the mixer is done with; with `force`, the oldest one anyway.
  int freeChannel(bool force);
  void release(const Playing& p);

  int rate_;
  std::uint16_t format_;
  int channels_;
  int frameBytes_;
  std::map<const SoundData*, Converted> cache_;
  std::map<int, Playing> playing_;
  std::vector<Playing> ending_;
  std::vector<bool> channelUsed_;
  std::vector<StartRamp> ramps_;
};

}  // namespace runtime::media

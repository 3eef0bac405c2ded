/*
 * Plays the engine's voices as SDL2_mixer chunks on mixer channels. start() converts the sound to
 * the device's format, cuts it at the start time, puts it on a free channel and keeps it in
 * playing_ under its voice id. stop() and finish() move it to ending_, where it holds its channel
 * until freeChannel() finds the mixer done with it or takes it by force, and release() hands the
 * channel back. A chunk only points into a shared byte buffer, so each Playing entry holds that
 * buffer while the mixer may read it.
 */
#include "runtime/media/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "runtime/media/SilentAudioBackend.h"

namespace runtime::media {
namespace {

constexpr int WANTED_RATE = 44100;
constexpr int WANTED_CHANNELS = 2;
constexpr int CHUNK_FRAMES = 1024;

// One flag for the whole process, since SDL_mixer has a single device: open() sets it and the
// destructor clears it.
bool deviceOpen = false;

// Out-of-range and non-finite values from scripts end up silent or centred, never undefined.
// Whether the sound's frame at `frame` is loud enough to click when it starts at full gain.
bool startsAwayFromSilence(const SoundData& data, std::size_t frame) {
  const auto& samples = data.samples();
  const auto channels = static_cast<std::size_t>(data.channels());
  // The check against samples.size() makes a frame past the end count as silent.
  for (std::size_t i = frame * channels; i < (frame + 1) * channels && i < samples.size(); ++i) {
    if (std::abs(static_cast<int>(samples[i])) > SdlAudioBackend::START_STEP) return true;
  }
  return false;
}

// A volume of 2 becomes 1, but infinity becomes 0, because it is turned away before the clamp.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

std::uint8_t panGain(double side) {
  return static_cast<std::uint8_t>(std::lround(unit(side) * 255));
}

}  // namespace

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error,
                                                       const std::string& device) {
  const auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (deviceOpen) return fail("the audio device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return fail(std::string("no audio: ") + SDL_GetError());
  }
  if (Mix_OpenAudioDevice(WANTED_RATE, AUDIO_S16SYS, WANTED_CHANNELS, CHUNK_FRAMES,
                          device.empty() ? nullptr : device.c_str(),
                          SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
    // The message is copied before SDL_QuitSubSystem, which could change it; the quit balances the
    // SDL_InitSubSystem above.
    std::string why = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  // The device may have settled on another rate, format or channel count than the one asked for,
  // so the real values are read back and every conversion and byte offset uses them.
  int rate = 0;
  std::uint16_t format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(MIXER_CHANNELS);
  deviceOpen = true;
  return std::shared_ptr<SdlAudioBackend>(new SdlAudioBackend(rate, format, channels));
}

std::shared_ptr<AudioBackend> SdlAudioBackend::openOrSilent(const std::string& device) {
  std::string error;
  if (auto backend = open(&error, device)) return backend;
  return std::make_shared<SilentAudioBackend>(error);
}

// A 16-bit stereo frame takes 2 * 16 / 8 = 4 bytes. ramps_ gets its full size here and must not be
// resized later, because the mixer is handed pointers to its elements.
SdlAudioBackend::SdlAudioBackend(int rate, std::uint16_t format, int channels)
    : rate_(rate),
      format_(format),
      channels_(channels),
      frameBytes_(channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8),
      channelUsed_(MIXER_CHANNELS, false),
      ramps_(MIXER_CHANNELS) {}

// Raised-cosine gain from 0 towards 1: with 220 ramp frames, frame 110 plays at 0.5. The frame
// count lives in the ramp, so a ramp cut off by the end of one buffer goes on in the next, and
// once it is done the samples pass unchanged.
void SdlAudioBackend::rampIn(int, void* stream, int length, void* data) {
  auto& ramp = *static_cast<StartRamp*>(data);
  auto* samples = static_cast<std::int16_t*>(stream);
  const int frames = length / (2 * ramp.channels);
  for (int f = 0; f < frames && ramp.frame < ramp.frames; ++f, ++ramp.frame) {
    const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * ramp.frame / ramp.frames);
    for (int c = 0; c < ramp.channels; ++c) {
      std::int16_t& sample = samples[f * ramp.channels + c];
      sample = static_cast<std::int16_t>(std::lround(sample * gain));
    }
  }
}

// Voices are released before the mixer closes, and so before the members that own their buffers
// and ramps are destroyed.
SdlAudioBackend::~SdlAudioBackend() {
  for (const auto& [voice, p] : playing_) release(p);
  for (const Playing& p : ending_) release(p);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

std::shared_ptr<SdlAudioBackend::Buffer> SdlAudioBackend::converted(
    const std::shared_ptr<const SoundData>& data) {
  // Entries are keyed by address, so those whose sound is gone are dropped first; otherwise a new
  // sound at a reused address would get the old one's bytes.
  std::erase_if(cache_, [](const auto& entry) { return entry.second.source.expired(); });
  if (const auto it = cache_.find(data.get()); it != cache_.end()) return it->second.bytes;
  auto bytes = std::make_shared<Buffer>();
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(data->channels()), data->sampleRate(),
                         format_, static_cast<Uint8>(channels_), rate_);
  if (stream != nullptr) {
    const auto& samples = data->samples();
    if (SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * 2)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
      bytes->resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, bytes->data(), static_cast<int>(bytes->size()));
      bytes->resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
  }
  // Cuts the buffer to whole frames. A failed conversion leaves it empty, which is cached as well,
  // and start() then plays nothing for that sound.
  bytes->resize(bytes->size() / static_cast<std::size_t>(frameBytes_) *
                static_cast<std::size_t>(frameBytes_));
  cache_[data.get()] = {data, bytes};
  return bytes;
}

void SdlAudioBackend::start(const Voice& voice, double) {
  if (voice.data == nullptr) return;
  auto bytes = converted(voice.data);
  // Counted in whole frames so that the offset never splits one: 500 ms at 44100 Hz is frame
  // 22050, byte 88200 in 16-bit stereo.
  const auto startFrame = static_cast<std::size_t>(std::max(0.0, voice.startMs) * rate_ / 1000.0);
  const std::size_t offset = startFrame * static_cast<std::size_t>(frameBytes_);
  if (offset >= bytes->size()) return;
  const int channel = freeChannel(true);
  // With every mixer channel sounding, the voice goes on silently on the engine's clock.
  if (channel < 0) return;
  // The chunk begins at the start offset, so the mixer's loops return there and not to the
  // beginning of the sound. It borrows the bytes without copying them.
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(bytes->data() + offset, static_cast<Uint32>(bytes->size() - offset));
  if (chunk == nullptr) return;
  Playing p{channel, chunk, std::move(bytes)};
  applyMix(p, voice.mix);
  // The loudness check reads the source samples, so this frame is counted at the source's rate,
  // not the device's.
  const auto sourceFrame =
      static_cast<std::size_t>(std::max(0.0, voice.startMs) * voice.data->sampleRate() / 1000.0);
  // Registered before the voice plays, so the mixer never mixes its first buffer unramped.
  if (format_ == AUDIO_S16SYS && startsAwayFromSilence(*voice.data, sourceFrame)) {
    // 5 ms at 44100 Hz gives 220 frames. The ramp is used only with native 16-bit output, since
    // rampIn() reads the stream as such samples.
    ramps_[static_cast<std::size_t>(channel)] = {0, rate_ * START_RAMP_MS / 1000, channels_};
    Mix_RegisterEffect(channel, &SdlAudioBackend::rampIn, nullptr,
                       &ramps_[static_cast<std::size_t>(channel)]);
  }
  // The mixer counts repeats after the first play, so 3 plays are passed as 2, and 0 or 1 both as
  // 0.
  if (Mix_PlayChannel(channel, chunk, std::max(voice.plays, 1) - 1) < 0) {
    // The channel was never marked used, so only its effects and the chunk have to be undone here.
    Mix_UnregisterEffect(channel, &SdlAudioBackend::rampIn);
    Mix_SetPanning(channel, 255, 255);
    Mix_FreeChunk(chunk);
    return;
  }
  channelUsed_[static_cast<std::size_t>(channel)] = true;
  playing_[voice.id] = std::move(p);
}

// Returns a channel that is not marked used, and leaves the marking to the caller. The result is
// -1 when none is free and, with `force`, there is no ending to cut short either.
int SdlAudioBackend::freeChannel(bool force) {
  std::erase_if(ending_, [this](const Playing& p) {
    if (Mix_Playing(p.channel) != 0) return false;
    release(p);
    return true;
  });
  const auto free = std::find(channelUsed_.begin(), channelUsed_.end(), false);
  if (free != channelUsed_.end()) return static_cast<int>(free - channelUsed_.begin());
  if (!force || ending_.empty()) return -1;
  // retire() appends, so the front is the ending that has waited longest.
  const int channel = ending_.front().channel;
  release(ending_.front());
  ending_.erase(ending_.begin());
  return channel;
}

void SdlAudioBackend::applyMix(const Playing& p, const SoundTransform& mix) {
  // The volume goes on the voice's own chunk, so it holds from the first sample; pan needs the
  // channel's effect, which a neutral pan removes.
  Mix_VolumeChunk(p.chunk, static_cast<int>(std::lround(unit(mix.volume) * MIX_MAX_VOLUME)));
  const double pan = std::isfinite(mix.pan) ? mix.pan : 0.0;
  // Pan only lowers the far side: 0.5 gives 128 left and 255 right, and 1 gives 0 and 255.
  Mix_SetPanning(p.channel, panGain(1.0 - pan), panGain(1.0 + pan));
}

void SdlAudioBackend::setMix(int voice, const SoundTransform& mix, double) {
  if (const auto it = playing_.find(voice); it != playing_.end()) applyMix(it->second, mix);
}

void SdlAudioBackend::stop(int voice, double) {
  if (const auto it = playing_.find(voice); it != playing_.end()) {
    // The fade has to start before retire(): a fading channel still counts as playing, so it stays
    // in ending_ until the fade is over.
    Mix_FadeOutChannel(it->second.channel, STOP_FADE_MS);
    retire(voice);
  }
}

// Nothing is halted here, so the tail still in the mixer is heard.
void SdlAudioBackend::finish(int voice, double) { retire(voice); }

// The expiry is relative: an end at 5000 seen at 4800 expires in 200 ms. It is at least 1, because
// 0 would switch the expiry off instead of ending an overdue voice.
void SdlAudioBackend::endAt(int voice, double endMs, double nowMs) {
  if (const auto it = playing_.find(voice); it != playing_.end()) {
    // The mixer's own loops cannot be shortened; its expiry halts the channel on time instead.
    Mix_ExpireChannel(it->second.channel,
                      std::max(1, static_cast<int>(std::lround(endMs - nowMs))));
  }
}

// An unknown id is ignored, which covers voices that never got a channel. The last call also
// collects endings that finished earlier.
void SdlAudioBackend::retire(int voice) {
  const auto it = playing_.find(voice);
  if (it == playing_.end()) return;
  ending_.push_back(std::move(it->second));
  playing_.erase(it);
  freeChannel(false);
}

// The channel is halted before its chunk is freed, as the mixer's thread may still be reading it.
// Effects are cleared so that the next voice here does not inherit them. The caller removes the
// entry from its container.
void SdlAudioBackend::release(const Playing& p) {
  Mix_HaltChannel(p.channel);
  Mix_UnregisterEffect(p.channel, &SdlAudioBackend::rampIn);
  Mix_SetPanning(p.channel, 255, 255);
  Mix_FreeChunk(p.chunk);
  channelUsed_[static_cast<std::size_t>(p.channel)] = false;
}

void SdlAudioBackend::setPaused(bool paused) {
  // -1: every channel of the mixer.
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace runtime::media

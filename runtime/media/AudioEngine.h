#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/media/AudioBackend.h"
#include "runtime/media/SoundTransform.h"

namespace runtime::media {

class Sound;
class SoundChannel;

// Keeps every playing channel, its position and its end on the clock, and tells the backend
// what to sound. Completion runs in pump(), which the host calls once a frame as a frame-loop
// service; the time comes from the pumps or from a time source such as the frame loop's clock.
// A channel that nobody holds plays on to its end. Made with std::make_shared (its channels
// reach it weakly); hosts release it (setCurrent(nullptr)) before they shut SDL down.
class AudioEngine : public std::enable_shared_from_this<AudioEngine> {
 public:
  using TimeSource = std::function<double()>;

  // Without a backend the engine is silent.
  explicit AudioEngine(std::shared_ptr<AudioBackend> backend = nullptr);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // The engine Sound::play and SoundMixer use: a silent one until the host installs another.
  static std::shared_ptr<AudioEngine> current();
  static void setCurrent(std::shared_ptr<AudioEngine> engine);

  AudioBackend& backend() const { return *backend_; }
  // Channels already playing end on the old backend and finish silently on the clock.
  void setBackend(std::shared_ptr<AudioBackend> backend);

  void setTimeSource(TimeSource source) { timeSource_ = std::move(source); }
  // Never runs backwards.
  double now() const;
  // Completes, in order of their ends, the channels whose end has come by `nowMs`.
  void pump(double nowMs);

  std::shared_ptr<SoundChannel> play(const Sound& sound, double startTime, int loops,
                                     const SoundTransform& transform);
  void stopAll();
  const SoundTransform& soundTransform() const { return global_; }
  void setSoundTransform(const SoundTransform& transform);
  // The channels playing now, in the order they started.
  std::vector<std::shared_ptr<SoundChannel>> channels() const;

 private:
  friend class SoundChannel;

  void stop(SoundChannel& channel);
  void endLooping(SoundChannel& channel);
  void remix(const SoundChannel& channel);

  std::shared_ptr<AudioBackend> backend_;
  TimeSource timeSource_;
  double lastMs_ = 0;
  SoundTransform global_;
  std::map<int, std::shared_ptr<SoundChannel>> playing_;
  int nextVoice_ = 1;
};

}  // namespace runtime::media

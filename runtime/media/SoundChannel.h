#pragma once

#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/media/SoundTransform.h"

namespace runtime::media {

class AudioEngine;

// One playback of a sound. Raises "soundComplete" when it reaches its end on the clock, never
// after stop(). Made by Sound::play.
class SoundChannel : public events::EventDispatcher {
 public:
  static constexpr const char* SOUND_COMPLETE = "soundComplete";

  SoundChannel(std::weak_ptr<AudioEngine> engine, int voice, std::string soundName, double lengthMs,
               double startMs, int plays, double startedAtMs, const SoundTransform& transform);

  // Milliseconds into the sound; each loop starts again at the start time. After stop() it
  // stays where the channel stopped, after the end at the sound's length.
  double position() const;
  const SoundTransform& soundTransform() const { return transform_; }
  void setSoundTransform(const SoundTransform& transform);
  void stop();
  // Makes the play under way the last: a looping channel ends at the end of its current loop.
  void endLooping();
  bool playing() const { return playing_; }

  const std::string& soundName() const { return soundName_; }
  int voice() const { return voice_; }
  double lengthMs() const { return lengthMs_; }
  // When the last loop ends on the clock.
  double endMs() const;

 private:
  friend class AudioEngine;

  double positionAt(double nowMs) const;
  void ended(double position);

  std::weak_ptr<AudioEngine> engine_;
  int voice_;
  std::string soundName_;
  double lengthMs_;
  double startMs_;
  int plays_;
  double startedAtMs_;
  SoundTransform transform_;
  bool playing_ = true;
  double endPosition_ = 0;
};

}  // namespace runtime::media

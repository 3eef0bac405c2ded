/*
 * Works out a channel's position from the engine's clock instead of asking the backend. While it
 * plays, changes go through the engine, held weakly; ended() then freezes the position. If the
 * engine is gone, a playing channel reports its start time and stop() ends it there.
 */
#include "runtime/media/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "runtime/media/AudioEngine.h"

namespace runtime::media {

SoundChannel::SoundChannel(std::weak_ptr<AudioEngine> engine, int voice, std::string soundName,
                           double lengthMs, double startMs, int plays, double startedAtMs,
                           const SoundTransform& transform)
    : engine_(std::move(engine)),
      voice_(voice),
      soundName_(std::move(soundName)),
      lengthMs_(lengthMs),
      startMs_(startMs),
      plays_(plays),
      startedAtMs_(startedAtMs),
      transform_(transform) {}

double SoundChannel::position() const {
  if (!playing_) return endPosition_;
  const auto engine = engine_.lock();
  return engine ? positionAt(engine->now()) : startMs_;
}

// With length 1000, start 200 and 3 plays, a loop spans 800 ms: 1700 ms after the start, 100 ms
// into the third loop, the position is 300. From 2400 ms on it is the length.
double SoundChannel::positionAt(double nowMs) const {
  const double span = lengthMs_ - startMs_;
  const double elapsed = std::max(0.0, nowMs - startedAtMs_);
  if (span <= 0 || elapsed >= span * plays_) return lengthMs_;
  return startMs_ + std::fmod(elapsed, span);
}

double SoundChannel::endMs() const { return startedAtMs_ + (lengthMs_ - startMs_) * plays_; }

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
  transform_ = transform;
  if (const auto engine = engine_.lock(); engine && playing_) engine->remix(*this);
}

void SoundChannel::stop() {
  if (!playing_) return;
  if (const auto engine = engine_.lock()) {
    engine->stop(*this);
  } else {
    // position() is read before ended() clears playing_, after which it would return endPosition_.
    ended(position());
  }
}

void SoundChannel::endLooping() {
  if (const auto engine = engine_.lock(); engine && playing_) engine->endLooping(*this);
}

void SoundChannel::ended(double position) {
  playing_ = false;
  endPosition_ = position;
}

}  // namespace runtime::media

/*
 * Tracks playing sounds by voice number and decides from the clock, not from the backend, when
 * each one ends. play() registers a channel and starts its voice; pump() completes those whose
 * time is up, while stop() ends one early without a completion event.
 */
#include "runtime/media/AudioEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "runtime/events/Event.h"
#include "runtime/media/SilentAudioBackend.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"

namespace runtime::media {
namespace {

std::shared_ptr<AudioEngine>& currentEngine() {
  static std::shared_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine::AudioEngine(std::shared_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend)
                       : std::make_shared<SilentAudioBackend>("no audio backend installed")) {}

AudioEngine::~AudioEngine() {
  const double at = now();
  for (const auto& [voice, channel] : playing_) {
    backend_->stop(voice, at);
    channel->ended(channel->positionAt(at));
  }
}

std::shared_ptr<AudioEngine> AudioEngine::current() {
  auto& engine = currentEngine();
  if (!engine) engine = std::make_shared<AudioEngine>();
  return engine;
}

void AudioEngine::setCurrent(std::shared_ptr<AudioEngine> engine) {
  currentEngine() = std::move(engine);
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
  const double at = now();
  // Voices are silenced on the old backend but stay registered, so their channels still run and
  // complete on the clock. The new backend is not asked to start them.
  for (const auto& [voice, channel] : playing_) backend_->stop(voice, at);
  backend_ = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
}

// Never earlier than the last pumped time, even if the time source lags behind it.
double AudioEngine::now() const { return timeSource_ ? std::max(lastMs_, timeSource_()) : lastMs_; }

void AudioEngine::pump(double nowMs) {
  lastMs_ = std::max(lastMs_, nowMs);
  // Due channels are collected first because listeners may start or stop sounds, which changes the
  // map. They complete in order of their end times.
  std::vector<std::shared_ptr<SoundChannel>> due;
  for (const auto& [voice, channel] : playing_) {
    if (channel->endMs() <= lastMs_) due.push_back(channel);
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a->endMs() < b->endMs(); });
  for (const auto& channel : due) {
    // A listener of an earlier completion may have stopped this one.
    if (playing_.erase(channel->voice()) == 0) continue;
    backend_->finish(channel->voice(), lastMs_);
    channel->ended(channel->lengthMs());
    channel->dispatchEvent(events::Event(SoundChannel::SOUND_COMPLETE));
  }
}

std::shared_ptr<SoundChannel> AudioEngine::play(const Sound& sound, double startTime, int loops,
                                                const SoundTransform& transform) {
  const double length = sound.length();
  // A start time that is not finite becomes 0, and others are held within the sound: 5000 in a
  // sound of 3000 starts at 3000. A loop count below 1 still plays once.
  const double start = std::isfinite(startTime) ? std::clamp(startTime, 0.0, length) : 0.0;
  const int plays = std::max(loops, 1);
  // Numbering goes back to 1 before the counter can overflow.
  const int voice = nextVoice_ == INT_MAX ? 1 : nextVoice_;
  nextVoice_ = voice + 1;
  const double at = now();
  auto channel = std::make_shared<SoundChannel>(weak_from_this(), voice, sound.name(), length,
                                                start, plays, at, transform);
  playing_[voice] = channel;
  backend_->start({voice, sound.name(), sound.data(), start, plays, transform.under(global_)}, at);
  return channel;
}

void AudioEngine::stopAll() {
  // Works on a copy, since stop() erases from the map.
  const auto channels = this->channels();
  for (const auto& channel : channels) stop(*channel);
}

void AudioEngine::setSoundTransform(const SoundTransform& transform) {
  global_ = transform;
  for (const auto& [voice, channel] : playing_) remix(*channel);
}

std::vector<std::shared_ptr<SoundChannel>> AudioEngine::channels() const {
  std::vector<std::shared_ptr<SoundChannel>> out;
  for (const auto& [voice, channel] : playing_) out.push_back(channel);
  return out;
}

void AudioEngine::stop(SoundChannel& channel) {
  const auto it = playing_.find(channel.voice());
  if (it == playing_.end()) return;
  // The map may hold the last reference to the channel, which is still used below.
  const auto keep = it->second;
  playing_.erase(it);
  const double at = now();
  backend_->stop(channel.voice(), at);
  channel.ended(channel.positionAt(at));
}

// Lets the current play finish and drops the later ones. With a length of 3000, a start of 1000
// and 4500 elapsed, the span is 2000 and floor(2.25) + 1 makes this the third play, so a count of
// 10 becomes 3. An empty span returns early, which also avoids dividing by zero.
void AudioEngine::endLooping(SoundChannel& channel) {
  if (playing_.count(channel.voice()) == 0) return;
  const double span = channel.lengthMs_ - channel.startMs_;
  if (span <= 0) return;
  const double at = now();
  const double elapsed = std::max(0.0, at - channel.startedAtMs_);
  const double current = std::floor(elapsed / span) + 1;
  if (current >= channel.plays_) return;
  channel.plays_ = static_cast<int>(current);
  backend_->endAt(channel.voice(), channel.endMs(), at);
}

void AudioEngine::remix(const SoundChannel& channel) {
  // A channel that has ended has no voice left to mix.
  if (playing_.count(channel.voice()) == 0) return;
  backend_->setMix(channel.voice(), channel.soundTransform().under(global_), now());
}

}  // namespace runtime::media

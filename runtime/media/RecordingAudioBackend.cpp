/*
 * Keeps two records of the voice calls: entries_, a growing log, and sounding_, the voices started
 * and not yet ended with their latest mix. start() writes to both. setMix() and end() look the
 * voice up in sounding_, which supplies the sound name that these calls do not carry. stop() and
 * finish() differ just in the action they log.
 */
#include "runtime/media/RecordingAudioBackend.h"

#include <sstream>

namespace runtime::media {

void RecordingAudioBackend::start(const Voice& voice, double nowMs) {
  sounding_[voice.id] = {voice.sound, voice.mix};
  entries_.push_back({nowMs, Action::PLAY, voice.id, voice.sound, voice.mix.volume, voice.mix.pan,
                      voice.startMs, voice.plays});
}

void RecordingAudioBackend::setMix(int voice, const SoundTransform& mix, double nowMs) {
  const auto it = sounding_.find(voice);
  // A voice that was not started here, or has ended, leaves no entry; this happens when the
  // backend is installed while channels are playing.
  if (it == sounding_.end()) return;
  it->second.mix = mix;
  // A change of pan alone is logged as VOLUME too; startMs and plays keep their defaults.
  entries_.push_back({nowMs, Action::VOLUME, voice, it->second.sound, mix.volume, mix.pan});
}

void RecordingAudioBackend::stop(int voice, double nowMs) { end(voice, Action::STOP, nowMs); }

void RecordingAudioBackend::finish(int voice, double nowMs) { end(voice, Action::COMPLETE, nowMs); }

void RecordingAudioBackend::end(int voice, Action action, double nowMs) {
  const auto it = sounding_.find(voice);
  if (it == sounding_.end()) return;
  // Logged before the erase, since the entry reads the name and last mix through the iterator.
  entries_.push_back(
      {nowMs, action, voice, it->second.sound, it->second.mix.volume, it->second.mix.pan});
  sounding_.erase(it);
}

std::vector<RecordingAudioBackend::Entry> RecordingAudioBackend::entries(Action action) const {
  std::vector<Entry> out;
  for (const Entry& e : entries_) {
    if (e.action == action) out.push_back(e);
  }
  return out;
}

std::vector<std::string> RecordingAudioBackend::playing() const {
  // Voice ids grow with every start, so the map's order is the starting order.
  std::vector<std::string> out;
  for (const auto& [id, s] : sounding_) out.push_back(s.sound);
  return out;
}

std::string RecordingAudioBackend::toText() const {
  std::ostringstream out;
  for (const Entry& e : entries_) {
    // A stop reads like "1500 stop bgSnd voice=1 volume=1 pan=0", without start or plays.
    out << e.timeMs << ' ' << actionName(e.action) << ' ' << e.sound << " voice=" << e.voice
        << " volume=" << e.volume << " pan=" << e.pan;
    if (e.action == Action::PLAY) out << " start=" << e.startMs << " plays=" << e.plays;
    out << '\n';
  }
  return out.str();
}

const char* RecordingAudioBackend::actionName(Action action) {
  switch (action) {
    case Action::PLAY:
      return "play";
    case Action::VOLUME:
      return "volume";
    case Action::STOP:
      return "stop";
    case Action::COMPLETE:
      return "complete";
  }
  return "?";
}

}  // namespace runtime::media

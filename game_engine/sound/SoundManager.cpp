/*
 * Keeps sounds and looping music in two maps under the asset's own name, each asset wrapped in an
 * ExtSound that does the playing, volume and muting. Sounds go through play(), which lays settings
 * for one playback over the wrapper; music goes through setMusic(), which keeps one track current.
 * The on/off switches are remembered here and passed down as mutes, so what is switched off runs
 * on silently.
 */
#include "game_engine/sound/SoundManager.h"

#include "game_engine/error/Warning.h"
#include "runtime/services/ServicesContext.h"

namespace game_engine::sound {

namespace {

// The instance of the context in effect; its sounds stop with the context.
struct Instance {
  ~Instance() {
    if (instance) instance->reset();
  }
  std::shared_ptr<SoundManager> instance;
};

}  // namespace

SoundManager& SoundManager::singleton() {
  std::shared_ptr<SoundManager>& instance =
      runtime::services::ServicesContext::state<Instance>().instance;
  if (!instance) instance = create<SoundManager>();
  return *instance;
}

bool SoundManager::addSound(const std::shared_ptr<const runtime::media::Sound>& sound,
                            double volume) {
  if (!sound) return false;
  auto wrapped = std::make_shared<ExtSound>(sound);
  wrapped->setVolume(volume);
  // Replacing an entry lets go of the old wrapper; if nobody else holds it, its destructor stops
  // the playback.
  sounds_[sound->name()] = std::move(wrapped);
  return true;
}

bool SoundManager::addMusic(const std::shared_ptr<const runtime::media::Sound>& sound,
                            double volume) {
  if (!sound) return false;
  auto wrapped = std::make_shared<ExtSound>(sound);
  if (volume != -1) wrapped->setVolume(volume);
  wrapped->setLoop(true);
  musics_[sound->name()] = std::move(wrapped);
  return true;
}

std::shared_ptr<ExtSound> SoundManager::getSound(const std::string& name) const {
  const auto found = sounds_.find(name);
  return found == sounds_.end() ? nullptr : found->second;
}

std::shared_ptr<ExtSound> SoundManager::getMusic(const std::string& name) const {
  const auto found = musics_.find(name);
  return found == musics_.end() ? nullptr : found->second;
}

std::shared_ptr<ExtSound> SoundManager::currentMusic() const { return getMusic(music_); }

void SoundManager::setMusic(const std::string& name) {
  const auto next = getMusic(name);
  // The current track chosen again must not start over, so this returns before the stop.
  if (!next || name == music_) return;
  if (const auto current = currentMusic()) current->stop();
  next->play();
  // The track runs muted while music is off, so set_music_on(true) makes it heard from wherever it
  // has got to.
  if (!musicOn_) next->setMute(true);
  music_ = name;
}

void SoundManager::set_music_on(bool on) {
  if (const auto current = currentMusic()) current->setMute(!on);
  musicOn_ = on;
}

void SoundManager::set_sounds_on(bool on) {
  for (const auto& [name, sound] : sounds_) sound->setMute(!on);
  soundsOn_ = on;
}

void SoundManager::play(const std::string& name, double volume, bool overlap, bool loop) {
  const auto sound = getSound(name);
  if (!sound) {
    if (warningMode_) {
      error::Warning::show(CLASS_NAME, "Attempted to play an unregistered sound \"" + name + "\"");
    }
    return;
  }
  ExtSound::Settings settings;
  if (volume != -1) settings.volume = volume;
  // Loop and overlap are given for every playback, and ExtSound restores the replaced values when
  // it ends, so a loopSound() does not leave the sound looping for later.
  settings.loop = loop;
  settings.overlap = overlap;
  sound->play(settings);
  // A sound registered after the switch went off has not been muted by set_sounds_on(), so it is
  // muted here; on one already muted this does nothing.
  if (!soundsOn_) sound->setMute(true);
}

void SoundManager::playSound(const std::string& name, double volume, bool overlap) {
  play(name, volume, overlap, false);
}

void SoundManager::loopSound(const std::string& name, double volume, bool overlap) {
  play(name, volume, overlap, true);
}

void SoundManager::removeWarning() {
  prevWarningMode_ = warningMode_;
  warningMode_ = false;
}

void SoundManager::resumeWarning() { warningMode_ = prevWarningMode_; }

void SoundManager::stopAllSounds() {
  for (const auto& [name, sound] : sounds_) sound->stop();
}

void SoundManager::muteSounds() {
  for (const auto& [name, sound] : sounds_) sound->setMute(true);
}

void SoundManager::unMuteSounds() {
  // Muting leaves soundsOn_ alone, so lifting a passing mute cannot bring back sounds that the
  // switch has turned off.
  if (!soundsOn_) return;
  for (const auto& [name, sound] : sounds_) sound->setMute(false);
}

void SoundManager::muteMusic() {
  if (const auto current = currentMusic()) current->setMute(true);
}

void SoundManager::unMuteMusic() {
  if (!musicOn_) return;
  if (const auto current = currentMusic()) current->setMute(false);
}

void SoundManager::changeMusicVolume(double volume) {
  if (const auto current = currentMusic()) current->setVolume(volume);
}

void SoundManager::reset() {
  // Everything is stopped before the maps are cleared: a caller may still hold a wrapper from
  // getSound() or getMusic(), and clearing alone would leave that one playing.
  for (const auto& [name, sound] : sounds_) sound->stop();
  for (const auto& [name, music] : musics_) music->stop();
  sounds_.clear();
  musics_.clear();
  music_.clear();
  musicOn_ = soundsOn_ = warningMode_ = prevWarningMode_ = true;
}

}  // namespace game_engine::sound

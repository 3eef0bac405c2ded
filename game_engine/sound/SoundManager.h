#pragma once

#include <map>
#include <memory>
#include <string>

#include "game_engine/core/BaseSingleton.h"
#include "game_engine/sound/ExtSound.h"
#include "runtime/media/Sound.h"

namespace game_engine::sound {

// The engine's one sound registry: sounds and looping music by their names, with separate
// switches for sounds and music. Playing a name that nobody registered warns, unless warnings
// are switched off for the moment. Its one instance is singleton(); making another ends the
// program.
class SoundManager : public core::BaseSingleton {
 public:
  static constexpr const char* CLASS_NAME = "SoundManager";

  static SoundManager& singleton();

  // Under the sound's name, replacing an earlier one; false for no sound.
  bool addSound(const std::shared_ptr<const runtime::media::Sound>& sound, double volume = 1);
  // The same among the music, looping; -1 leaves the volume at 1.
  bool addMusic(const std::shared_ptr<const runtime::media::Sound>& sound, double volume = -1);

  const std::string& music() const { return music_; }
  // A registered music other than the current one replaces it and starts (muted if music is
  // off); any other name changes nothing.
  void setMusic(const std::string& name);
  bool music_on() const { return musicOn_; }
  void set_music_on(bool on);
  bool sounds_on() const { return soundsOn_; }
  void set_sounds_on(bool on);

  // -1 keeps the sound's own volume.
  void playSound(const std::string& name, double volume = -1, bool overlap = false);
  void loopSound(const std::string& name, double volume = -1, bool overlap = false);
  void removeWarning();
  void resumeWarning();

  bool isRegistered(const std::string& name) const { return sounds_.count(name) > 0; }
  std::shared_ptr<ExtSound> getSound(const std::string& name) const;
  std::shared_ptr<ExtSound> getMusic(const std::string& name) const;
  // Music plays on.
  void stopAllSounds();
  void muteSounds();
  void unMuteSounds();
  void muteMusic();
  void unMuteMusic();
  // The current music's volume; nothing without a current music.
  void changeMusicVolume(double volume);

  // Forgets every sound and music and resets the switches, for a new game in the same run.
  void reset();

 private:
  friend class core::BaseSingleton;
  SoundManager() : BaseSingleton(typeid(SoundManager)) {}

  void play(const std::string& name, double volume, bool overlap, bool loop);
  std::shared_ptr<ExtSound> currentMusic() const;

  std::map<std::string, std::shared_ptr<ExtSound>> sounds_;
  std::map<std::string, std::shared_ptr<ExtSound>> musics_;
  std::string music_;
  bool musicOn_ = true;
  bool soundsOn_ = true;
  bool warningMode_ = true;
  bool prevWarningMode_ = true;
};

}  // namespace game_engine::sound

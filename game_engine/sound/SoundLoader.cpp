/*
 * Sorts the listed sounds into music and plain sounds by name and registers them with their
 * volumes, skipping entries without a sound.
 */
#include "game_engine/sound/SoundLoader.h"

#include "game_engine/sound/SoundManager.h"

namespace game_engine::sound {

void SoundLoader::create() {
  auto& manager = SoundManager::singleton();
  for (const auto& entry : list) {
    if (!entry.sound) continue;
    const std::string& name = entry.sound->name();
    if (name.find(MUSIC_NAME) != std::string::npos) {
      manager.addMusic(entry.sound, entry.volume.value_or(-1));
      // Needs the registration above, since setMusic() ignores a name it cannot find.
      if (name == MUSIC_NAME) manager.setMusic(name);
    } else {
      manager.addSound(entry.sound, entry.volume.value_or(1));
    }
  }
}

}  // namespace game_engine::sound

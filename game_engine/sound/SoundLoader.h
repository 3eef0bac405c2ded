#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "runtime/media/Sound.h"

namespace game_engine::sound {

// A component a game places on its timeline: at its creation it registers the game's sounds
// with the engine's sound manager and starts the main music. The game's subclass fills list.
class SoundLoader : public entity::Entity {
 public:
  static constexpr const char* MUSIC_NAME = "Music";
  static constexpr const char* CLICK_NAME = "Click";
  static constexpr const char* HOVER_NAME = "Hover";
  static constexpr const char* UNLOCK_NAME = "Unlock";

  struct Entry {
    std::shared_ptr<const runtime::media::Sound> sound;
    std::optional<double> volume;
  };

 protected:
  // Only a game's subclass is made.
  SoundLoader() = default;

  // A name holding "Music" is registered as music, and "Music" itself starts at once; any
  // other is a sound.
  void create() override;

  std::vector<Entry> list;
};

}  // namespace game_engine::sound

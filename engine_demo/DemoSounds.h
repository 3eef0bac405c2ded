#pragma once

#include "game_engine/sound/SoundLoader.h"

namespace engine_demo {

// The demo's sounds from its library: the music, quieter, under the click and the hover.
class DemoSounds : public game_engine::sound::SoundLoader {
 public:
  static constexpr double MUSIC_VOLUME = 0.5;
  static constexpr double CLICK_VOLUME = 0.8;
  static constexpr double HOVER_VOLUME = 0.6;

 protected:
  void construct() override;
};

}  // namespace engine_demo

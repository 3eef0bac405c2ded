#pragma once

namespace game {

// Registers the game content's classes (GameRoot, LevelButton, LevelLock, StillClip); main
// calls it once at start-up.
void registerClasses();

}  // namespace game

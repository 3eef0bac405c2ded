#pragma once

namespace game {

// Registers the game content's classes (the root, its screens' clips and the portal's links)
// and puts Network in the engine's link-service slot; main calls it once at start-up.
void registerClasses();

}  // namespace game

#pragma once

namespace engine_demo {

// Registers the classes the engine demo's library names: its own and the engine's buttons.
void registerClasses();

}  // namespace engine_demo

#pragma once

namespace shell::host {

// Registers the host module's classes (the host frame "frame02", the promotion kit's gift box),
// defines the host's global kit names and fills the bridge's managed-object slots; main calls it
// once at start-up.
void registerClasses();

}  // namespace shell::host

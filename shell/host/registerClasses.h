#pragma once

namespace shell::host {

// Registers the host module's classes (the host frame "frame02") and defines the host's global
// kit names; main calls it once at start-up.
void registerClasses();

}  // namespace shell::host

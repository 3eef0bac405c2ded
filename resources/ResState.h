#pragma once

namespace resources {

// A handle's state; the numbers are part of the resource protocol.
enum class ResState { Idle = 1, LoadInProgress = 2, LoadComplete = 3, Error = 4 };

}  // namespace resources

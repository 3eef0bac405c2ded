#pragma once

namespace resources {

// A load queue's state.
enum class ResLoaderState { Idle = 1, Busy = 2 };

}  // namespace resources

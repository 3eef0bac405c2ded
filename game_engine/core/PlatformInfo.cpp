/*
 * Stores the platform behind a separate flag, so even an empty first value is final.
 */
#include "game_engine/core/PlatformInfo.h"

namespace game_engine::core {

void PlatformInfo::setPlatform(std::string_view platform) {
  if (set_) return;
  set_ = true;
  platform_ = platform;
}

}  // namespace game_engine::core

/*
 * Guards singleton construction with one flag shared by all singleton classes, which create()
 * opens briefly.
 */
#include "game_engine/core/BaseSingleton.h"

#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/GameError.h"

namespace game_engine::core {

BaseSingleton::BaseSingleton(const std::type_info& singletonClass) {
  if (locked()) error::GameError::throwError(error::ErrorSingleton(singletonClass));
}

bool& BaseSingleton::locked() {
  // Initialised on first use, so singletons built during static initialisation find it ready.
  static bool closed = true;
  return closed;
}

void BaseSingleton::lock() { locked() = true; }

void BaseSingleton::unLock() { locked() = false; }

bool BaseSingleton::isLocked() const { return locked(); }

}  // namespace game_engine::core

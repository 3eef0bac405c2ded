#include "game/registerClasses.h"

#include "game/BlushLook.h"
#include "game/GameRoot.h"
#include "game/LevelButton.h"
#include "game/LevelLock.h"
#include "game/PaintLook.h"
#include "game/StillClip.h"
#include "runtime/module/ClassRegistry.h"

namespace game {

void registerClasses() {
  auto& registry = runtime::module::ClassRegistry::instance();
  registry.add<GameRoot>("GameRoot");
  registry.add<LevelButton>("LevelButton");
  registry.add<LevelLock>("LevelLock");
  registry.add<StillClip>("StillClip");
  registry.add<PaintLook>("PaintLook");
  registry.add<BlushLook>("BlushLook");
}

}  // namespace game

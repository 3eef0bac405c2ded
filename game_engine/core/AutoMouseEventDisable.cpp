/*
 * Searches the interactive objects below the root and applies the two name tags independently, so
 * one object can carry both.
 */
#include "game_engine/core/AutoMouseEventDisable.h"

#include "game_engine/entity/Container.h"
#include "game_engine/util/Util.h"

namespace game_engine::core {

void AutoMouseEventDisable::activate() {
  using runtime::display::DisplayObjectContainer;
  using runtime::display::InteractiveObject;
  for (const auto& object : util::Util::getChildrenByTypeRec<InteractiveObject>(root_)) {
    if (entity::Container::hasTag(*object, MOUSE_ENABLED_FALSE)) object->setMouseEnabled(false);
    // Only containers can block input for their children, so that tag has no effect on other
    // objects.
    auto* container = dynamic_cast<DisplayObjectContainer*>(object.get());
    if (container && entity::Container::hasTag(*object, MOUSE_CHILDREN_FALSE)) {
      container->setMouseChildren(false);
    }
  }
}

}  // namespace game_engine::core

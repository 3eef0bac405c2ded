/*
 * Describes the missing child by type alone: no name is passed, so any child of that type would
 * have met the expectation.
 */
#include "game_engine/error/ErrorNoChildType.h"

namespace game_engine::error {

ErrorNoChildType::ErrorNoChildType(const runtime::display::DisplayObjectContainer& container,
                                   const std::type_info& type, bool objectNamed, bool onFrame)
    : ErrorMessage(TYPE_DESIGN, CODE_NO_CHILD_TYPE) {
  describeMissingChild(container, std::nullopt, &type, objectNamed, onFrame);
}

}  // namespace game_engine::error

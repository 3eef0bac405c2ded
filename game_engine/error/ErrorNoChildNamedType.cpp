/*
 * Describes the missing child by both name and type. It goes through the base constructor that
 * takes only a code, so the parts are composed once.
 */
#include "game_engine/error/ErrorNoChildNamedType.h"

namespace game_engine::error {

ErrorNoChildNamedType::ErrorNoChildNamedType(
    const runtime::display::DisplayObjectContainer& container, std::string_view name,
    const std::type_info& type, bool objectNamed, bool onFrame)
    : ErrorNoChildNamed(CODE_NO_CHILD_NAMED_TYPE) {
  describeMissingChild(container, std::string(name), &type, objectNamed, onFrame);
}

}  // namespace game_engine::error

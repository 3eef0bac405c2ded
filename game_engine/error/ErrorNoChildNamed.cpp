/*
 * Describes the missing child by name alone, passing a null type to describeMissingChild.
 */
#include "game_engine/error/ErrorNoChildNamed.h"

namespace game_engine::error {

ErrorNoChildNamed::ErrorNoChildNamed(const runtime::display::DisplayObjectContainer& container,
                                     std::string_view name, bool objectNamed, bool onFrame)
    : ErrorMessage(TYPE_DESIGN, CODE_NO_CHILD_NAMED) {
  describeMissingChild(container, std::string(name), nullptr, objectNamed, onFrame);
}

// Sets only the type and the code; the subclass must describe the child itself.
ErrorNoChildNamed::ErrorNoChildNamed(unsigned code) : ErrorMessage(TYPE_DESIGN, code) {}

}  // namespace game_engine::error

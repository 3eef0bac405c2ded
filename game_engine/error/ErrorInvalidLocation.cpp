/*
 * Builds the whole message from one template, which msg() then prints instead of the separate
 * parts.
 */
#include "game_engine/error/ErrorInvalidLocation.h"

#include "game_engine/error/MarkerReplacer.h"
#include "game_engine/util/ClassName.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game_engine::error {

ErrorInvalidLocation::ErrorInvalidLocation(const runtime::display::DisplayObject& object)
    : ErrorMessage(TYPE_DESIGN, CODE_INVALID_LOCATION) {
  // An object without a parent shows the runtime's text for none.
  const runtime::display::DisplayObjectContainer* parent = object.parent();
  const runtime::value::Value none;
  // The values fill the % markers in order: the object's class, the parent's class, the parent's
  // name.
  error_msg_ = MarkerReplacer().replace(
      TEMPLATE, {util::ClassName::of(object), parent ? util::ClassName::of(*parent) : none.toText(),
                 parent ? parent->name() : none.toText()});
}

}  // namespace game_engine::error

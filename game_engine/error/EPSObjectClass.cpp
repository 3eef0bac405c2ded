/*
 * Chooses the label and the text of an error's subject from a class or an object, and hands both
 * to the base class.
 */
#include "game_engine/error/EPSObjectClass.h"

#include "game_engine/util/ClassName.h"
#include "runtime/display/DisplayObject.h"

namespace game_engine::error {

namespace {

using runtime::display::DisplayObject;

const DisplayObject* asDisplayObject(const runtime::value::Object& object) {
  return dynamic_cast<const DisplayObject*>(&object);
}

}  // namespace

EPSObjectClass::EPSObjectClass(const std::type_info& type)
    : ErrrorPartSubject("Class", util::ClassName::of(type)),
      is_object_(false),
      object_name_(false) {}

// Falls back to the class when a name is asked of something that is not a display object.
// object_name_ keeps what was asked, so it can be true even then.
EPSObjectClass::EPSObjectClass(const runtime::value::Object& object, bool object_name)
    : ErrrorPartSubject(object_name && asDisplayObject(object) ? "Object named" : "Object of type",
                        object_name && asDisplayObject(object) ? asDisplayObject(object)->name()
                                                               : util::ClassName::of(object)),
      is_object_(true),
      object_name_(object_name) {}

}  // namespace game_engine::error

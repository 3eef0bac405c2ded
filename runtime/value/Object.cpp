/*
 * Supplies the default text form that derived classes may override.
 */
#include "runtime/value/Object.h"

namespace runtime::value {

Object::~Object() = default;

std::string Object::toText() const { return "[object Object]"; }

}  // namespace runtime::value

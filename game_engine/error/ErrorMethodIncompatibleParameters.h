#pragma once

#include <string_view>

#include "game_engine/error/ErrorMessage.h"

namespace runtime::value {
class Object;
}

namespace game_engine::error {

// A method of the object's class was called with parameters that break its conditions.
class ErrorMethodIncompatibleParameters : public ErrorMessage {
 public:
  ErrorMethodIncompatibleParameters(const runtime::value::Object& object, std::string_view method);
};

}  // namespace game_engine::error

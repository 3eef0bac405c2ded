#pragma once

#include <string_view>
#include <typeinfo>

#include "game_engine/error/ErrorNoChildNamed.h"

namespace game_engine::error {

// The child of the expected name is there but of another type.
class ErrorNoChildNamedType : public ErrorNoChildNamed {
 public:
  ErrorNoChildNamedType(const runtime::display::DisplayObjectContainer& container,
                        std::string_view name, const std::type_info& type, bool objectNamed = false,
                        bool onFrame = false);
};

}  // namespace game_engine::error

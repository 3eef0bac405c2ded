#pragma once

#include <typeinfo>

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A clip of the game's build has no child of the type the code expects.
class ErrorNoChildType : public ErrorMessage {
 public:
  ErrorNoChildType(const runtime::display::DisplayObjectContainer& container,
                   const std::type_info& type, bool objectNamed = false, bool onFrame = false);
};

}  // namespace game_engine::error

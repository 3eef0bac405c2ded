#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace runtime::display {
class DisplayObject;
}

namespace game_engine::error {

// An object of the game's build stands where it cannot work (a button outside a unit).
class ErrorInvalidLocation : public ErrorMessage {
 public:
  static constexpr std::string_view TEMPLATE =
      "Object of type % has an invalid location. Parent info [ type : % , name : % ]";

  explicit ErrorInvalidLocation(const runtime::display::DisplayObject& object);
};

}  // namespace game_engine::error

#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/ErrorNoChildNamed.h"
#include "game_engine/error/ErrorNoChildNamedType.h"
#include "game_engine/error/ErrorNoChildType.h"
#include "game_engine/error/GameError.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game_engine::error {

// Lookups into the game's clips that end the program when the build lacks what they expect.
class ErrorHandler {
 public:
  ErrorHandler() = delete;

  // The direct child of the name, as T: ErrorNoChildNamed when it is missing,
  // ErrorNoChildNamedType when it is not a T.
  template <class T = runtime::display::DisplayObject>
  static std::shared_ptr<T> getChildByName(
      const runtime::display::DisplayObjectContainer& container, std::string_view name,
      bool objectNamed = false, bool onFrame = false) {
    const std::shared_ptr<runtime::display::DisplayObject> child = container.getChildByName(name);
    if (!child) GameError::throwError(ErrorNoChildNamed(container, name, objectNamed, onFrame));
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(child);
    if (!typed) {
      GameError::throwError(
          ErrorNoChildNamedType(container, name, typeid(T), objectNamed, onFrame));
    }
    return typed;
  }

  // The first direct child that is a T, else ErrorNoChildType.
  template <class T>
  static std::shared_ptr<T> getChildByType(
      const runtime::display::DisplayObjectContainer& container, bool objectNamed = false,
      bool onFrame = false) {
    for (const auto& child : container.children()) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
    }
    GameError::throwError(ErrorNoChildType(container, typeid(T), objectNamed, onFrame));
  }

  // ErrorAbstractClass when the object's own class is exactly the given one (an object of a
  // class derived from it passes). For use after construction: inside a constructor the object
  // is still of the class being constructed.
  static void checkAbstract(const runtime::value::Object& object, const std::type_info& type) {
    if (typeid(object) == type) GameError::throwError(ErrorAbstractClass(type));
  }
};

}  // namespace game_engine::error

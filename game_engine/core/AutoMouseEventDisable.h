#pragma once

#include <string_view>

namespace runtime::display {
class DisplayObjectContainer;
}

namespace game_engine::core {

// Switches pointer input off where the clips' names ask for it: an object tagged "mef" stops
// reacting to the pointer itself, a container tagged "mcf" stops passing it to its children.
class AutoMouseEventDisable {
 public:
  static constexpr std::string_view MOUSE_ENABLED_FALSE = "mef";
  static constexpr std::string_view MOUSE_CHILDREN_FALSE = "mcf";

  explicit AutoMouseEventDisable(runtime::display::DisplayObjectContainer& root) : root_(root) {}

  void activate();

 private:
  runtime::display::DisplayObjectContainer& root_;
};

}  // namespace game_engine::core

#pragma once

#include <string_view>

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A clip of the game's build lacks the child of a name the code expects.
class ErrorNoChildNamed : public ErrorMessage {
 public:
  // objectNamed: name the container by its display name; onFrame: add the frame it stands on
  // (for a timeline clip).
  ErrorNoChildNamed(const runtime::display::DisplayObjectContainer& container,
                    std::string_view name, bool objectNamed = false, bool onFrame = false);

 protected:
  explicit ErrorNoChildNamed(unsigned code);
};

}  // namespace game_engine::error

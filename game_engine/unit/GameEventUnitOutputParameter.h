#pragma once

#include <memory>
#include <optional>

#include "game_engine/unit/GameEventParameter.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Rectangle.h"

namespace game_engine::unit {

// A unit asks to save or print a clip, or an area of it.
class GameEventUnitOutputParameter : public GameEventParameter {
 public:
  static constexpr const char* TYPE_SAVE = "TYPE_SAVE";
  static constexpr const char* TYPE_PRINT = "TYPE_PRINT";

  using GameEventParameter::GameEventParameter;

  std::shared_ptr<runtime::display::DisplayObject> mc;
  std::optional<runtime::geom::Rectangle> rect;
};

}  // namespace game_engine::unit

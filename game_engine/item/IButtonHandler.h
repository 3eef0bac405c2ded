#pragma once

#include "runtime/value/Value.h"

namespace game_engine::item {

class BaseButton;

// What hands the smart buttons inside it their click handlers.
class IButtonHandler {
 public:
  virtual ~IButtonHandler() = default;
  // The click function for the button, or none.
  virtual runtime::value::Value getHandler(const BaseButton& button) const = 0;
};

}  // namespace game_engine::item

/*
 * Installs the button's own clickFunction() as click handler at construction, then at creation
 * asks the nearest ancestor that is an IButtonHandler for another one.
 */
#include "game_engine/item/SmartButton.h"

#include "game_engine/error/ErrorInvalidLocation.h"
#include "game_engine/error/GameError.h"
#include "game_engine/item/IButtonHandler.h"

namespace game_engine::item {

void SmartButton::construct() {
  MovieButton::construct();
  ownClick_ = Value(Value::Function([this](const std::vector<Value>&) {
    clickFunction();
    return Value();
  }));
  set_click_function(ownClick_);
}

void SmartButton::create() {
  MovieButton::create();
  const IButtonHandler* handler = nullptr;
  for (auto* node = parent(); node && !handler; node = node->parent()) {
    handler = dynamic_cast<const IButtonHandler*>(node);
  }
  if (!handler) error::GameError::throwError(error::ErrorInvalidLocation(*this));
  const Value function = handler->getHandler(*this);
  // Any value that is not a function leaves the handler from construct() in place.
  if (function.isFunction()) set_click_function(function);
}

}  // namespace game_engine::item

/*
 * Gives an item its button behaviour by attaching an IFButton and forwarding to it. The static
 * helpers find buttons among an entity's children and set them up by name.
 */
#include "game_engine/item/BaseButton.h"

#include "game_engine/item/EventArgument.h"

namespace game_engine::item {

void BaseButton::construct() {
  Item::construct();
  // The accessors use this pointer without a check, so they may be called only after construct has
  // run.
  buttonFunc_ = std::make_shared<IFButton>();
  addFunctionality(buttonFunc_);
}

void BaseButton::set_click_function(const Value& function) {
  buttonFunc_->addCB(IFButton::CB_TYPE_CLICK, function);
}

void BaseButton::setButtonNameClick(entity::Entity& entity, std::string_view name,
                                    const Value& function, bool oneTime, bool many) {
  // Only the one child that getChildByName finds is tried; a missing child or one that is no
  // button is passed over silently.
  if (!many) {
    if (auto button = std::dynamic_pointer_cast<BaseButton>(entity.getChildByName(name))) {
      button->set_click_function(function);
      button->set_one_time(oneTime);
    }
    return;
  }
  for (const auto& child : entity.container().getChildrenByName(name)) {
    if (auto button = std::dynamic_pointer_cast<BaseButton>(child)) {
      button->set_click_function(function);
      button->set_one_time(oneTime);
    }
  }
}

void BaseButton::removeButtonNameClick(entity::Entity& entity, std::string_view name, bool many) {
  // Shares the setter's search, so the same name and many flag reach the same buttons.
  setButtonNameClick(entity, name, Value(), false, many);
}

std::optional<std::string> BaseButton::getNamePartFromEvent(const Value& event, std::size_t index) {
  const auto argument = event.as<EventArgument>();
  // The target is a raw pointer, so call this from within the click callback.
  const auto* clip =
      argument ? dynamic_cast<runtime::display::MovieClip*>(argument->target) : nullptr;
  if (!clip) return std::nullopt;
  const auto parts = entity::Container::getNameParts(*clip);
  // With two name parts, index 1 gives the second and index 2 gives none.
  if (index >= parts.size()) return std::nullopt;
  return parts[index];
}

}  // namespace game_engine::item

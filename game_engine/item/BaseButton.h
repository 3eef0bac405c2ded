#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game_engine/item/IFButton.h"
#include "game_engine/item/Item.h"

namespace game_engine::item {

// An item that is a button: it carries an IFButton, switched on at its creation.
class BaseButton : public Item {
 public:
  using Value = runtime::value::Value;

  const std::shared_ptr<IFButton>& button() const { return buttonFunc_; }
  bool enabled() const { return buttonFunc_->enabled(); }
  void setEnabled(bool enabled) { buttonFunc_->setEnabled(enabled); }
  // Adds a click callback, called (item, pointer event); earlier ones stay.
  void set_click_function(const Value& function);
  void set_one_time(bool oneTime) { buttonFunc_->set_one_time(oneTime); }

  // The entity's direct child of that name, if a button, gets the function and the one-time
  // flag; with many, every button among the entity's children whose name parts hold the name.
  static void setButtonNameClick(entity::Entity& entity, std::string_view name,
                                 const Value& function, bool oneTime = false, bool many = false);
  // Every button of type T among the entity's direct children.
  template <class T>
  static void setButtonTypeClick(entity::Entity& entity, const Value& function,
                                 bool oneTime = false) {
    for (const auto& button : entity.container().getChildrenByType<T>()) {
      button->set_click_function(function);
      button->set_one_time(oneTime);
    }
  }
  // Clears the one-time flag; the click callbacks stay.
  static void removeButtonNameClick(entity::Entity& entity, std::string_view name,
                                    bool many = false);
  // The index-th name part of the event's target when that is a clip, else none.
  static std::optional<std::string> getNamePartFromEvent(const Value& event, std::size_t index);

 protected:
  void construct() override;

 private:
  std::shared_ptr<IFButton> buttonFunc_;
};

}  // namespace game_engine::item

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_engine/entity/Entity.h"

namespace game_engine::entity {

// An entity that shows a character's body with interchangeable items: its direct child clips
// whose names contain "item" anywhere.
class Body : public Entity {
 public:
  static constexpr const char* NAME_SEP = "_";
  static constexpr const char* ITEM_TAG = "item";

  template <class... Parts>
  static std::string constructName(const Parts&... parts) {
    return Container::constructName(parts...);
  }
  // The direct child of the joined name, of any kind.
  template <class... Parts>
  std::shared_ptr<runtime::display::DisplayObject> grab(const Parts&... parts) const {
    return getChildByName(constructName(parts...));
  }
  // The direct children whose names contain the text.
  Container::Objects getElementsByName(std::string_view text) const;
  // The items in child order.
  Container::Clips getItems() const;
  void stopItems();
  // Takes the other body's place when the other's parent is an entity.
  void replaceBody(const std::shared_ptr<Body>& other);
  // A new plain body; a plain body's copy also shows each child clip's current frame.
  std::shared_ptr<Body> clone() const;

 protected:
  void construct() override;
  // The items turn transparent and stop.
  void hideItems();
};

}  // namespace game_engine::entity

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"

namespace game_engine::item {

class ItemFunctionality;

// An entity that carries functionalities, at most one of each type, which switch on when the
// item is created. Made stopped.
class Item : public entity::Entity {
 public:
  // Set in the editor: the whole box around the item takes the pointer, not only its art.
  bool bounding_box = false;

  // Replaces the functionality of the same type or appends it; with activate, it switches on
  // at the item's creation (at once when the item is created already).
  void addFunctionality(const std::shared_ptr<ItemFunctionality>& functionality,
                        bool activate = true);
  std::shared_ptr<ItemFunctionality> getFuncByType(const std::string& type) const;
  void activateFunctionality(const std::string& type);
  void deActivateFunctionality(const std::string& type);
  void activateAllFunctionalities();
  void deActivateAllFunctionalities();

  // A transparent red rectangle over the item's bounds, so that all of them take the pointer.
  void applyBoundingBox();

 protected:
  void construct() override;
  void create() override;
  virtual void init() {}

 private:
  std::vector<std::shared_ptr<ItemFunctionality>> functionalities_;
};

}  // namespace game_engine::item

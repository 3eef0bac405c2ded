#pragma once

#include "game_engine/item/BaseButton.h"

namespace game_engine::item {

// A button that shows its roll-over and pressed looks.
class MovieButton : public BaseButton {
 public:
  // Add roll-over and roll-out callbacks, called (item, pointer event); earlier ones stay.
  void set_roll_over_function(const Value& function);
  void set_roll_out_function(const Value& function);

 protected:
  void construct() override;
};

}  // namespace game_engine::item

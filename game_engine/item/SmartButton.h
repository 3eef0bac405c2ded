#pragma once

#include "game_engine/item/MovieButton.h"

namespace game_engine::item {

// A button that takes its click handler from the unit it stands in. Outside any unit the
// program ends: the game's build put it in the wrong place.
class SmartButton : public MovieButton {
 protected:
  void construct() override;
  void create() override;
  // The button's own click behaviour; none here.
  virtual void clickFunction() {}

 private:
  Value ownClick_;
};

}  // namespace game_engine::item

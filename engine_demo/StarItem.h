#pragma once

#include <memory>

#include "game_engine/item/Item.h"
#include "runtime/geom/Rectangle.h"

namespace engine_demo {

class IFDrag;

// The star of the garden: the player carries it into the basket, where it lights up and stays,
// also when the player comes back to the garden later.
class StarItem : public game_engine::item::Item {
 public:
  // Where the star may be carried and where the basket is, in the garden's coordinates.
  static constexpr runtime::geom::Rectangle AREA{40, 90, 720, 470};
  static constexpr runtime::geom::Rectangle BASKET{470, 420, 140, 120};
  static constexpr double BASKET_X = 540;
  static constexpr double BASKET_Y = 455;
  static constexpr const char* PLACE_KEY = "star";
  static constexpr const char* IN_BASKET = "basket";

  bool inBasket() const { return currentFrame() == 2; }

 protected:
  void construct() override;
  void init() override;

 private:
  void landed(const runtime::geom::Point& where);
  void settle();

  std::shared_ptr<IFDrag> drag_;
};

}  // namespace engine_demo

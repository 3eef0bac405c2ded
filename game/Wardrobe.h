#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/geom/Point.h"

namespace runtime::display {
class DisplayObjectContainer;
}  // namespace runtime::display

namespace game {

// The dress-up doll's layers and the rules that put items on them, shared by the dress-up screen
// and the finale. A layer is a clip whose frame is the item it shows; the dress-up record holds
// one frame per slot.
class Wardrobe {
 public:
  enum Slot : std::size_t { HAIR, DRESS, HEAD_ACCESSORY, NECK, HAND, WAIST, SLOTS };
  // The starting look: frame 1 of every layer, nothing on the neck and in the hand.
  static constexpr int NOTHING = 10;
  static constexpr std::array<int, SLOTS> DEFAULTS = {1, 1, 1, NOTHING, NOTHING, 1};
  // The dress that comes with the second pair of shoes.
  static constexpr int SHOE_DRESS = 7;

  struct SlotInfo {
    // The layers the slot's frame goes to; the first tells the frame worn.
    std::array<std::string_view, 3> layers;
    std::size_t layerCount;
    // Where the sparkle of a change goes, in the sparkle holder's coordinates.
    runtime::geom::Point sparkle;
  };
  static const std::array<SlotInfo, SLOTS> SLOT;

  // The slot a panel item ("hair3", "dress7", "hacc2", "acc6") changes: its category by the
  // first three letters, an accessory's layer by its number. None for other names.
  static std::optional<Slot> slotOf(std::string_view item);

  // Puts the frame on the slot's layers and returns the frame the slot then shows; the dress
  // also changes the shoes.
  static int put(runtime::display::DisplayObjectContainer& doll, Slot slot, int frame);
  // Dresses the doll from a record (missing slots take the starting look) and fits the shoes.
  static void wear(runtime::display::DisplayObjectContainer& doll, const std::vector<int>& record);
  // Dress 7 wears `shoe1`, every other dress `shoe`.
  static void fitShoes(runtime::display::DisplayObjectContainer& doll);
  // The frame each slot's layer shows (the starting look for a layer the doll lacks).
  static std::vector<int> record(const runtime::display::DisplayObjectContainer& doll);
};

}  // namespace game

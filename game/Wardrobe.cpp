/*
 * Translates between item names, slots and the frames of the doll's layers. A panel item's name
 * gives its slot, put moves that slot's layers to a frame, and record reads the frames back in
 * slot order for wear to apply to another doll. The doll's clips hold the state; nothing is kept
 * here.
 */
#include "game/Wardrobe.h"

#include <memory>

#include "game/instanceNumber.h"
#include "runtime/display/MovieClip.h"

namespace game {

using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;

// Rows follow the order of Slot, which indexes them. The layer count must match the names filled
// in, since the blank ones are not looked up.
const std::array<Wardrobe::SlotInfo, Wardrobe::SLOTS> Wardrobe::SLOT = {{
    {{"hair", "bhair", ""}, 2, {196, 86}},
    {{"dress", "bdress", "tdress"}, 3, {208, 288}},
    {{"hacc", "", ""}, 1, {224, 86}},
    {{"acc2", "", ""}, 1, {190, 135}},
    {{"acc", "", ""}, 1, {210, 162}},
    {{"acc1", "", ""}, 1, {173, 200}},
}};

namespace {

std::shared_ptr<MovieClip> layer(const DisplayObjectContainer& doll, std::string_view name) {
  return std::dynamic_pointer_cast<MovieClip>(doll.getChildByName(name));
}

}  // namespace

std::optional<Wardrobe::Slot> Wardrobe::slotOf(std::string_view item) {
  const std::optional<int> number = instanceNumber(item);
  if (!number) return std::nullopt;
  const std::string_view kind = item.substr(0, 3);
  if (kind == "hai") return HAIR;
  if (kind == "dre") return DRESS;
  if (kind == "hac") return HEAD_ACCESSORY;
  // Accessories share their first three letters, so the number decides: "acc6" goes to the neck,
  // "acc3" to the hand, and a number not listed gives no slot.
  if (kind != "acc") return std::nullopt;
  switch (*number) {
    case 6:
    case 7:
    case 8:
      return NECK;
    case 2:
    case 3:
    case 9:
      return HAND;
    case 4:
    case 5:
      return WAIST;
    default:
      return std::nullopt;
  }
}

int Wardrobe::put(DisplayObjectContainer& doll, Slot slot, int frame) {
  const SlotInfo& info = SLOT[slot];
  for (std::size_t i = 0; i < info.layerCount; ++i) {
    if (const auto clip = layer(doll, info.layers[i])) clip->gotoAndStop(frame);
  }
  // Comes after the layers have moved, because fitShoes reads the dress's current frame.
  if (slot == DRESS) fitShoes(doll);
  const auto worn = layer(doll, info.layers[0]);
  // Read back from the first layer, so the caller learns the frame the clip really shows; without
  // that layer the requested frame is returned.
  return worn ? worn->currentFrame() : frame;
}

void Wardrobe::wear(DisplayObjectContainer& doll, const std::vector<int>& record) {
  for (std::size_t slot = 0; slot < SLOTS; ++slot) {
    // A record of {3, 7} gives hair 3 and dress 7, then 1, 10, 10 and 1 from the defaults; entries
    // beyond the last slot are ignored.
    put(doll, static_cast<Slot>(slot), slot < record.size() ? record[slot] : DEFAULTS[slot]);
  }
}

void Wardrobe::fitShoes(DisplayObjectContainer& doll) {
  const auto dress = layer(doll, "dress");
  // A doll without a dress layer counts as not wearing dress 7, so `shoe` is shown.
  const bool second = dress && dress->currentFrame() == SHOE_DRESS;
  if (const auto shoe = doll.getChildByName("shoe")) shoe->setVisible(!second);
  if (const auto shoe1 = doll.getChildByName("shoe1")) shoe1->setVisible(second);
}

std::vector<int> Wardrobe::record(const DisplayObjectContainer& doll) {
  // Starting from the defaults gives every slot a value, whatever layers the doll has.
  std::vector<int> frames(DEFAULTS.begin(), DEFAULTS.end());
  for (std::size_t slot = 0; slot < SLOTS; ++slot) {
    if (const auto clip = layer(doll, SLOT[slot].layers[0])) frames[slot] = clip->currentFrame();
  }
  return frames;
}

}  // namespace game

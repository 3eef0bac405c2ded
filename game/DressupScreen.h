#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/Screen.h"
#include "runtime/geom/Point.h"

namespace runtime::display {
class MovieClip;
}  // namespace runtime::display

namespace game {

// Frame 6: the dress-up screen. The doll wears the recorded makeup; a press on one of the
// panel's 32 items puts it on its layer at once with a sparkle, in place of what that layer
// wore, and a press on an item she wears takes it off again. Every item she wears is marked
// with its tick on the panel, read from the record after each change, so the panel always
// tells the truth. Reset brings back the starting look (the makeup stays); done records
// nothing more and leaves. The wardrobe record holds the frame each slot shows, for the finale.
class DressupScreen : public Screen {
 public:
  static constexpr std::array<std::string_view, 4> CATEGORIES = {"hair", "dress", "hacc", "acc"};
  static constexpr int FIRST_ITEM = 2;
  static constexpr int LAST_ITEM = 9;
  static constexpr std::uint32_t GLOW_COLOR = 0xF5B022;
  static constexpr int GLOW_QUALITY = 5;
  static constexpr double GLOW_STRENGTH = 5;
  // The library clip of the sparkle that marks every change.
  static constexpr const char* SPARKLE = "gobj";
  // The tick of an item she wears, a child of every item.
  static constexpr const char* WORN_MARK = "worn";
  static constexpr const char* PUT_ON_SOUND = "itemOn";
  static constexpr const char* TAKE_OFF_SOUND = "itemOff";
  static constexpr const char* DONE_SOUND = "done";

  explicit DressupScreen(GameRoot& root);

  void enter() override;
  void enable() override;

 private:
  // An item pressed: puts it on, or takes it off when she wears it.
  void itemPressed(runtime::events::Event& event);  // objchgfun
  // Pointer over / off an item: glow on / off.
  void itemOver(runtime::events::Event& event);  // objovrfun
  void itemOut(runtime::events::Event& event);   // objoutfun
  // Reset pressed: back to the starting look.
  void resetPressed(runtime::events::Event& event);  // rsrbtnsdfunyt
  // Done pressed: leaves for the transition screen.
  void donePressed(runtime::events::Event& event);  // dnbtnsdfuny

  std::shared_ptr<runtime::display::MovieClip> control(std::string_view name) const;
  // Every item of the panel in category order.
  template <class F>
  void forEachItem(F&& f) const;
  void listenItems(bool on);
  void sparkle(const runtime::geom::Point& at);
  // Marks the items the record says she wears, and only those.
  void markWorn();

  runtime::events::ListenerRef pressListener_;
  runtime::events::ListenerRef overListener_;
  runtime::events::ListenerRef outListener_;
  runtime::events::ListenerRef resetListener_;
  runtime::events::ListenerRef doneListener_;
};

}  // namespace game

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
// panel's 32 items puts it on its layer at once with a sparkle and hides it in the panel; reset
// brings back the starting look (the makeup stays); done records nothing more and leaves. The
// wardrobe record holds the frame each slot shows, for the finale.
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

  explicit DressupScreen(GameRoot& root);

  void enter() override;
  void enable() override;

 private:
  // An item pressed: puts it on.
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

  runtime::events::ListenerRef pressListener_;
  runtime::events::ListenerRef overListener_;
  runtime::events::ListenerRef outListener_;
  runtime::events::ListenerRef resetListener_;
  runtime::events::ListenerRef doneListener_;
};

}  // namespace game

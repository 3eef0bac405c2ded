#pragma once

#include <memory>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/events/Lifetime.h"

namespace kit::promotion {

// The kit's gift-box button, a timeline clip of the host module: hidden until the promotion
// is on, and a click on it asks for the promotion window.
class GiftBox : public runtime::display::MovieClip {
 public:
  static constexpr const char* SYMBOL = "GiftBox";

  GiftBox();
  ~GiftBox() override;

  // The visibility of gift boxes made from now on, and of every one made so far.
  static void updateAll(bool visible);
  static bool defaultVisibility();
  static const std::vector<GiftBox*>& boxes();
  // Asks the ad manager for more games.
  static void show();
  // A gift box for a GPU-drawn scene: the animated atlas clip, which asks for more games when a
  // touch begins on it, managed so that it shows only once the promotion is on.
  static std::shared_ptr<runtime::display::DisplayObject> get();

 private:
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::promotion

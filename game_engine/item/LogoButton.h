#pragma once

#include "game_engine/item/SmartButton.h"

namespace game_engine::item {

// The portal's logo: opens the portal's link for the logo zone, or logs the click when no page
// opened.
class LogoButton : public SmartButton {
 public:
  static constexpr const char* LOGO_ZONE = "logo_button";

 protected:
  void clickFunction() override;
};

}  // namespace game_engine::item

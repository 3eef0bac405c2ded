#pragma once

#include <cstdint>

#include "runtime/display/Sprite.h"

namespace kit::promotion {

// The mark on everything that promotes another app (the promotion window's icons, the game's
// promotion cards): "Ad" in the run's language on a slate badge, the ad networks' own colours
// rather than the game's, white on slate at about 15:1, its label at least 14 units high. Its
// origin is its top left corner; it takes no input, so presses reach the promotion under it.
class AdMark : public runtime::display::Sprite {
 public:
  static constexpr const char* NAME = "adMark";
  static constexpr std::uint32_t FILL = 0x263238;
  static constexpr std::uint32_t INK = 0xFFFFFF;
  static constexpr double LABEL_SIZE = 16;

  AdMark();

  // The word shown: the kit's text for "Ad" in the run's language.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace kit::promotion

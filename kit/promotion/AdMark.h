#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"

namespace runtime::display {
class TextField;
}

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
  static constexpr double LABEL_SIZE = 14;
  // Room for the word in Latin or Chinese letters, so that a translation keeps the badge.
  static constexpr double LABEL_WIDTH = 34;

  // The word in the kit's texts, in the run's language.
  AdMark();
  // A word given, such as the game's English one that its own texts translate.
  explicit AdMark(const std::string& word);

  const std::shared_ptr<runtime::display::TextField>& label() const { return label_; }

 private:
  std::shared_ptr<runtime::display::TextField> label_;
};

}  // namespace kit::promotion

#pragma once

#include <cstdint>
#include <vector>

namespace runtime::display {
class DisplayObject;
}  // namespace runtime::display

namespace game {

// The finale's picture: the game's 800 x 600 screen area as a baseline JPEG.
class ScreenPicture {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;
  static constexpr int QUALITY = 100;
  static constexpr std::uint32_t BACKGROUND = 0xFFFFFFFF;

  // The object drawn at scale 1 from its own origin (its own position and scale left out, so
  // the picture is the same on every screen) over opaque white, encoded at QUALITY.
  static std::vector<std::uint8_t> jpeg(const runtime::display::DisplayObject& object);
};

}  // namespace game

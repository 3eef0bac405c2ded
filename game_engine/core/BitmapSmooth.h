#pragma once

namespace runtime::display {
class DisplayObjectContainer;
}

namespace game_engine::core {

// Smooths every picture in a subtree, so that scaled art shows no blocks of pixels.
class BitmapSmooth {
 public:
  explicit BitmapSmooth(runtime::display::DisplayObjectContainer& root) : root_(root) {}

  void activate();

 private:
  runtime::display::DisplayObjectContainer& root_;
};

}  // namespace game_engine::core

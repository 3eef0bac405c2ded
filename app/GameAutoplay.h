#pragma once

namespace app {

// The headless run without a script: one whole play from the intro to the saved picture, with a
// screenshot of every screen.
class GameAutoplay {
 public:
  GameAutoplay() = delete;

  static const char* script();
};

}  // namespace app

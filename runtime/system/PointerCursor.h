#pragma once

#include <SDL2/SDL.h>

namespace runtime::system {

// The window's mouse cursor: the arrow, or the hand over buttons and links. SDL is told only
// of changes; without a video device (a dummy driver) there are no cursors and nothing shows.
class PointerCursor {
 public:
  PointerCursor();
  ~PointerCursor();
  PointerCursor(const PointerCursor&) = delete;
  PointerCursor& operator=(const PointerCursor&) = delete;

  void show(bool hand);
  bool showsHand() const { return hand_; }

 private:
  SDL_Cursor* arrow_;
  SDL_Cursor* handCursor_;
  bool hand_ = false;
};

}  // namespace runtime::system

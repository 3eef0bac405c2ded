/*
 * Creates both system cursors once and switches between them as asked.
 */
#include "runtime/system/PointerCursor.h"

namespace runtime::system {

PointerCursor::PointerCursor()
    : arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      handCursor_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}

PointerCursor::~PointerCursor() {
  if (arrow_) SDL_FreeCursor(arrow_);
  if (handCursor_) SDL_FreeCursor(handCursor_);
}

void PointerCursor::show(bool hand) {
  if (hand == hand_) return;
  hand_ = hand;
  // The request is remembered even without a cursor, so showsHand() tells what was asked for.
  if (SDL_Cursor* cursor = hand ? handCursor_ : arrow_) SDL_SetCursor(cursor);
}

}  // namespace runtime::system

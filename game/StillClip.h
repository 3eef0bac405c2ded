#pragma once

#include "runtime/display/MovieClip.h"

namespace game {

// A clip whose frames are states that code picks (a button's looks, a bubble's pages, a look
// of the face): it holds its first frame until code moves it.
class StillClip : public runtime::display::MovieClip {
 public:
  StillClip();
};

}  // namespace game

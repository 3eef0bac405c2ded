#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace runtime::display {
class MovieClip;
}

namespace game {

// What the makeup screen has painted, kept for the later dolls, and the stroke in progress. The
// content's original names of the parts stand beside them.
struct MakeupRecord {
  static constexpr std::size_t CHOICE_SLOTS = 17;
  // As every title entry sets them.
  static constexpr std::array<int, CHOICE_SLOTS> CHOICE_DEFAULTS = {1, 1, 1, 1, 9, 11, 9, 9, 6,
                                                                    6, 6, 1, 1, 5, 9,  9, 9};

  // How far each piece of a look was painted when the player pressed next, from 0 to 1 in the
  // look's order of pieces: a painted piece 1 and one left bare 0; a cheek of the blush its
  // opacity. Empty when the look was bare or the makeup screen was not left by next.
  using Coverage = std::vector<double>;
  // Pieces painted (for the blush: cheeks filled) since the category's look last started.
  struct Counters {
    int lips = 0;       // numcount
    int blush = 0;      // numcount1
    int eyelashes = 0;  // numcount2
    int eyeShadow = 0;  // numcount4
    int facePaint = 0;  // numcount5
  };

  // The look of each category's slot: 0 eye shadow, 1 eyelashes, 2 blush, 3 lips, 11 face
  // paint; 1 is bare, 2 to 5 a look. The other slots keep their defaults.
  std::array<int, CHOICE_SLOTS> choices = CHOICE_DEFAULTS;  // bunacedsarr
  Coverage eyelashes;                                       // obj1xArr, obj1yArr
  Coverage eyeShadow;                                       // obj2xArr, obj2yArr
  Coverage blush;                                           // obj3xArr[0], obj3yArr[0]
  Coverage lips;                                            // obj4xArr, obj4yArr
  Coverage facePaint;                                       // obj5xArr, obj5yArr
  Counters painted;  // numcount to numcount8; the others were never read
  // The brush last taken up, and whether the player holds it.
  std::shared_ptr<runtime::display::MovieClip> brush;  // dummc
  bool brushHeld = false;                              // dummc's id 1
  // The pointer is held down after a press on the brush.
  bool stroking = false;  // g1
};

}  // namespace game

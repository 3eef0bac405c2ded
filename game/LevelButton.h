#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"

namespace game {

class LevelLock;

// A level of the level select: frame 1 is the locked look, with the eyes of the small doll on
// the button held still; frame 2 the unlocked look, the eyes animating. Its lock is `llock`,
// its panel `panel` (frame 1 normal, frame 2 highlighted), its gold star `star` (shown once the
// level is finished).
class LevelButton : public runtime::display::MovieClip {
 public:
  LevelButton();

  std::shared_ptr<LevelLock> lock() const;
  void highlight(bool on);
  // A finished level's card: the unlocked look, its lock gone, its star shown. Otherwise the
  // card stays as made.
  void showFinished(bool finished);

 private:
  // The eyes of the doll on the panel, if the art has them.
  std::shared_ptr<runtime::display::MovieClip> eyes() const;
};

}  // namespace game

#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/geom/Point.h"

namespace game {

// The blush: frame 1 bare, each later frame a look whose cheeks `r1` and `r2` start transparent
// and fill by a tenth for every paint move over them. The guides `ro1` and `ro2` exist only on
// the makeup screen's doll.
class BlushLook : public runtime::display::MovieClip {
 public:
  static constexpr double STEP = 0.1;

  BlushLook();

  bool bare() const { return currentFrame() <= 1; }
  // Cheek 1 or 2, or null.
  std::shared_ptr<runtime::display::DisplayObject> cheek(int i) const;

  // Raises every cheek under the stage point that is not full yet; a cheek that becomes full
  // loses its guide. Returns how many became full.
  int paint(const runtime::geom::Point& stagePoint);

  void hideGuides();
  void showGuides();
};

}  // namespace game

#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "runtime/display/MovieClip.h"
#include "runtime/geom/Point.h"

namespace game {

// A look of the face painted piece by piece (eye shadow, eyelashes, lips, face paint). Frame 1
// is bare; each later frame is a look: its drawing `lp` shows only through the mask pieces of
// `lpmsk`, and hit piece i of `htarea` marks where mask piece i reveals it. A mask piece parked
// off the face at the category's park x reveals nothing; moved to its hit piece's x it reveals
// that part. A shown hit piece is still to be painted. The guides (`ou`, `ou1`, `ou2`, `eou1`)
// and the eyelashes' marking `el` exist only on the makeup screen's doll.
class PaintLook : public runtime::display::MovieClip {
 public:
  PaintLook();

  // Where this category's mask pieces rest unpainted, by the look's instance name.
  static std::optional<double> parkX(std::string_view lookName);

  bool bare() const { return currentFrame() <= 1; }
  std::shared_ptr<runtime::display::DisplayObjectContainer> maskPieces() const;
  std::shared_ptr<runtime::display::DisplayObjectContainer> hitPieces() const;
  int pieceCount() const;

  // Paints every shown hit piece under the stage point: reveals its mask piece and hides it.
  // Returns how many were painted.
  int paint(const runtime::geom::Point& stagePoint);

  // The guides alone (for the eyelashes `ou1`, never the marking).
  void hideGuides();
  // The guides and the marking.
  void showGuides();
  void hideMarking();

 private:
  // The look step: the mask in place, every piece parked, every hit piece shown.
  void startLook();
};

}  // namespace game

#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/Look.h"

namespace game {

// A look of the face painted piece by piece (eye shadow, eyelashes, lips, face paint). Each look
// frame's drawing `lp` shows only through the mask pieces of `lpmsk`, and hit piece i of `htarea`
// marks where mask piece i reveals it. A mask piece at its park x, where the art places it, lies
// off the face and reveals nothing; moved to its hit piece's x it reveals that part. A shown hit
// piece is still to be painted. The guides (`ou`, `ou1`, `ou2`, `eou1`) and the eyelashes'
// marking `el` exist only on the makeup screen's doll.
class PaintLook : public Look {
 public:
  std::shared_ptr<runtime::display::MovieClip> maskPieces() const;
  std::shared_ptr<runtime::display::DisplayObjectContainer> hitPieces() const;
  // Where the art places mask piece i: off the face, unpainted.
  std::optional<double> parkX(int i) const;

  int pieceCount() const override;
  // Paints every shown hit piece under the stage point: reveals its mask piece and hides it.
  int paint(const runtime::geom::Point& stagePoint) override;
  // 1 for a painted piece, 0 for one still to paint.
  std::vector<double> coverage() const override;
  void cover(const std::vector<double>& coverage) override;

  // The guides alone (for the eyelashes `ou1`, never the marking).
  void hideGuides() override;
  // The guides and the marking.
  void showGuides() override;
  void hideUnfinishedMarks() override;

 protected:
  // The mask in place, every piece parked, every hit piece shown, the marking shown.
  void startLook() override;
  std::vector<std::string_view> markNames() const override;

 private:
  void setPainted(int i, bool painted);
};

}  // namespace game

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/Look.h"

namespace game {

// The blush: each look frame's cheeks `r1` and `r2` start transparent and fill by a tenth for
// every paint move over them. The guides `ro1` and `ro2` exist only on the makeup screen's doll.
class BlushLook : public Look {
 public:
  static constexpr double STEP = 0.1;
  static constexpr int CHEEKS = 2;

  // Cheek 1 or 2, or null.
  std::shared_ptr<runtime::display::DisplayObject> cheek(int i) const;

  int pieceCount() const override { return CHEEKS; }
  // Raises every cheek under the stage point that is not full yet; a cheek that becomes full
  // loses its guide.
  int paint(const runtime::geom::Point& stagePoint) override;
  // Each cheek's opacity.
  std::vector<double> coverage() const override;
  void cover(const std::vector<double>& coverage) override;

  void hideGuides() override;
  void showGuides() override;

 protected:
  // Both cheeks transparent.
  void startLook() override;
  std::vector<std::string_view> markNames() const override { return {"ro1", "ro2"}; }
};

}  // namespace game

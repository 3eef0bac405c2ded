#pragma once

#include <string_view>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/geom/Point.h"

namespace game {

// A makeup look on the doll's face: frame 1 bare, each later frame a look the player paints
// piece by piece. Entering a look frame starts it afresh, with no piece painted. The guides that
// show the player where to paint exist only on the makeup screen's doll; the later dolls' looks
// have none.
class Look : public runtime::display::MovieClip {
 public:
  Look();

  bool bare() const { return currentFrame() <= 1; }

  // The pieces that make the look complete once all are painted.
  virtual int pieceCount() const = 0;
  // Paints what lies under the stage point. Returns how many pieces became fully painted.
  virtual int paint(const runtime::geom::Point& stagePoint) = 0;
  // How far each piece is painted, from 0 to 1, in the look's order of pieces.
  virtual std::vector<double> coverage() const = 0;
  // Paints each piece as far as `coverage` says; pieces beyond it stay as they are.
  virtual void cover(const std::vector<double>& coverage) = 0;

  virtual void showGuides() = 0;
  virtual void hideGuides() = 0;
  // Hides all that asks the player to paint on, once every piece is painted.
  virtual void hideUnfinishedMarks() { hideGuides(); }

  // Whether each guide and marking shows, in the order of markNames(); absent ones read hidden.
  std::vector<bool> marksShown() const;
  void showMarks(const std::vector<bool>& shown);

 protected:
  // The step of every look frame: every piece unpainted.
  virtual void startLook() = 0;
  // The names of the look's guides and markings.
  virtual std::vector<std::string_view> markNames() const = 0;
};

}  // namespace game

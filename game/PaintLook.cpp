/*
 * Reveals a look's drawing piece by piece through a mask. Entering a colour frame parks the mask
 * pieces and makes the hit pieces visible; paint then moves a mask piece to each hit piece under
 * the pointer and hides that hit piece. A hit piece's visibility is thus the record of what is
 * left to paint.
 */
#include "game/PaintLook.h"

#include <array>
#include <utility>

namespace game {

using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;

namespace {

constexpr std::array<std::pair<std::string_view, double>, 4> PARK_X = {
    {{"eshade", -500}, {"elash1", -200}, {"lips", -300}, {"elsh1", -600}}};
constexpr std::array<std::string_view, 4> GUIDES = {"ou", "ou1", "ou2", "eou1"};
constexpr std::string_view MARKING = "el";

void setShown(const DisplayObjectContainer& clip, std::string_view name, bool shown) {
  if (const auto child = clip.getChildByName(name)) child->setVisible(shown);
}

// Makes the shapes that hit tests read, so the first paint move does not pay for them.
void prepareHitShapes(const DisplayObject& object) {
  // Objects without content bounds have no shape of their own to prepare, but their children may,
  // so the walk goes on below them.
  if (object.contentBounds()) object.currentHitMask();
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
    for (const auto& child : container->children()) prepareHitShapes(*child);
}

}  // namespace

PaintLook::PaintLook() {
  addFrameScript(1, [this] {
    stop();
    hideGuides();
  });
  for (int frame = 2; frame <= totalFrames(); ++frame)
    addFrameScript(frame, [this] { startLook(); });
  stop();
}

std::optional<double> PaintLook::parkX(std::string_view lookName) {
  for (const auto& [name, x] : PARK_X)
    if (name == lookName) return x;
  return std::nullopt;
}

std::shared_ptr<DisplayObjectContainer> PaintLook::maskPieces() const {
  return std::dynamic_pointer_cast<DisplayObjectContainer>(getChildByName("lpmsk"));
}

std::shared_ptr<DisplayObjectContainer> PaintLook::hitPieces() const {
  return std::dynamic_pointer_cast<DisplayObjectContainer>(getChildByName("htarea"));
}

int PaintLook::pieceCount() const {
  const auto hits = hitPieces();
  return hits ? hits->numChildren() : 0;
}

// Puts the look back to unpainted: parked masks reveal nothing of the drawing, and visible hit
// pieces can be painted again. A name without a park position uses 0.
void PaintLook::startLook() {
  stop();
  const auto masks = maskPieces();
  if (const auto drawing = getChildByName("lp"); drawing && masks) drawing->setMask(masks);
  const double park = parkX(name()).value_or(0);
  if (masks)
    for (const auto& piece : masks->children()) piece->setX(park);
  if (const auto hits = hitPieces()) {
    for (const auto& piece : hits->children()) piece->setVisible(true);
    prepareHitShapes(*hits);
  }
  setShown(*this, MARKING, true);
}

// Pairs hit and mask pieces by index, so both containers must keep the same order. Hiding the hit
// piece makes each piece count once: a second pass over it returns 0, which keeps the caller's
// total at or below pieceCount.
int PaintLook::paint(const runtime::geom::Point& stagePoint) {
  const auto hits = hitPieces();
  const auto masks = maskPieces();
  if (!hits || !masks) return 0;
  int painted = 0;
  for (int i = 0; i < hits->numChildren() && i < masks->numChildren(); ++i) {
    const auto piece = hits->getChildAt(i);
    if (!piece->visible() || !piece->hitTestPoint(stagePoint.x, stagePoint.y, true)) continue;
    masks->getChildAt(i)->setX(piece->x());
    piece->setVisible(false);
    ++painted;
  }
  return painted;
}

void PaintLook::hideGuides() {
  for (std::string_view guide : GUIDES) setShown(*this, guide, false);
}

void PaintLook::showGuides() {
  for (std::string_view guide : GUIDES) setShown(*this, guide, true);
  setShown(*this, MARKING, true);
}

void PaintLook::hideMarking() { setShown(*this, MARKING, false); }

}  // namespace game

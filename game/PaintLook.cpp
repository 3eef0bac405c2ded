/*
 * Keeps the painted state of a look in the clips themselves: a hit piece's visible flag is the
 * record, and the mask piece of the same index is moved to match. Starting a look, painting a
 * point and restoring a saved coverage all go through setPainted, so both halves change together.
 * Hit pieces, mask pieces and the layers of the mask's timeline are paired purely by index, so
 * their orders must agree. Guides and marking are switched separately by name.
 */
#include "game/PaintLook.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;

namespace {

constexpr std::array<std::string_view, 4> GUIDES = {"ou", "ou1", "ou2", "eou1"};
constexpr std::string_view MARKING = "el";

// A name without a child is skipped, so one list of names serves looks that have only some of
// them.
void setShown(const DisplayObjectContainer& clip, std::string_view name, bool shown) {
  if (const auto child = clip.getChildByName(name)) child->setVisible(shown);
}

// Makes the shapes that hit tests read, so the first paint move does not pay for them.
void prepareHitShapes(const DisplayObject& object) {
  // Objects without bounds get no mask made, but their children are still visited.
  if (object.contentBounds()) object.currentHitMask();
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
    for (const auto& child : container->children()) prepareHitShapes(*child);
}

}  // namespace

std::shared_ptr<MovieClip> PaintLook::maskPieces() const {
  return std::dynamic_pointer_cast<MovieClip>(getChildByName("lpmsk"));
}

std::shared_ptr<DisplayObjectContainer> PaintLook::hitPieces() const {
  return std::dynamic_pointer_cast<DisplayObjectContainer>(getChildByName("htarea"));
}

std::optional<double> PaintLook::parkX(int i) const {
  const auto masks = maskPieces();
  // The art gives every mask piece a layer of its own, in the pieces' order.
  const auto* timeline = masks ? masks->symbol() : nullptr;
  if (!timeline || i < 0 || static_cast<std::size_t>(i) >= timeline->layers.size()) return {};
  const auto& spans = timeline->layers[static_cast<std::size_t>(i)].spans;
  if (spans.empty()) return {};
  // Read from the layer's first span, not from the live piece, so the answer stays the same after
  // painting has moved the piece.
  return spans.front().base.x;
}

int PaintLook::pieceCount() const {
  const auto hits = hitPieces();
  return hits ? hits->numChildren() : 0;
}

void PaintLook::startLook() {
  const auto masks = maskPieces();
  if (const auto drawing = getChildByName("lp"); drawing && masks) drawing->setMask(masks);
  for (int i = 0; i < pieceCount(); ++i) setPainted(i, false);
  if (const auto hits = hitPieces()) prepareHitShapes(*hits);
  setShown(*this, MARKING, true);
}

void PaintLook::setPainted(int i, bool painted) {
  const auto hits = hitPieces();
  const auto masks = maskPieces();
  if (!hits || !masks || i >= hits->numChildren() || i >= masks->numChildren()) return;
  const auto hit = hits->getChildAt(i);
  const auto mask = masks->getChildAt(i);
  if (painted) {
    mask->setX(hit->x());
    mask->setY(hit->y());
  } else if (const auto park = parkX(i)) {
    // Only x goes back; y keeps its painted value, which is harmless as the park x alone takes the
    // piece off the face.
    mask->setX(*park);
  }
  hit->setVisible(!painted);
}

int PaintLook::paint(const runtime::geom::Point& stagePoint) {
  const auto hits = hitPieces();
  if (!hits || !maskPieces()) return 0;
  int painted = 0;
  for (int i = 0; i < hits->numChildren(); ++i) {
    const auto piece = hits->getChildAt(i);
    // Hidden pieces are already painted, so the count returned covers only new ones. The loop runs
    // on after a hit, so one point can paint several overlapping pieces.
    if (!piece->visible() || !piece->hitTestPoint(stagePoint.x, stagePoint.y, true)) continue;
    setPainted(i, true);
    ++painted;
  }
  return painted;
}

std::vector<double> PaintLook::coverage() const {
  std::vector<double> painted;
  if (const auto hits = hitPieces())
    for (const auto& piece : hits->children()) painted.push_back(piece->visible() ? 0 : 1);
  return painted;
}

void PaintLook::cover(const std::vector<double>& coverage) {
  // Only values from 1 up count as painted: {1, 0.5} paints piece 0 and parks piece 1. Pieces past
  // the end of a short list keep their state, and surplus entries are ignored by setPainted.
  for (std::size_t i = 0; i < coverage.size(); ++i)
    setPainted(static_cast<int>(i), coverage[i] >= 1);
}

std::vector<std::string_view> PaintLook::markNames() const {
  std::vector<std::string_view> names(GUIDES.begin(), GUIDES.end());
  names.push_back(MARKING);
  return names;
}

void PaintLook::hideGuides() {
  for (std::string_view guide : GUIDES) setShown(*this, guide, false);
}

void PaintLook::showGuides() {
  for (std::string_view guide : GUIDES) setShown(*this, guide, true);
  setShown(*this, MARKING, true);
}

void PaintLook::hideUnfinishedMarks() {
  hideGuides();
  setShown(*this, MARKING, false);
}

}  // namespace game

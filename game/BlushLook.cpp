/*
 * Fills the cheeks by raising their opacity a step for each paint move, and saves or restores
 * those opacities as a list. Cheeks and guides are looked up by name on each call, so one that a
 * clip lacks is passed over.
 */
#include "game/BlushLook.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

void setShown(const runtime::display::DisplayObjectContainer& clip, const std::string& name,
              bool shown) {
  if (const auto child = clip.getChildByName(name)) child->setVisible(shown);
}

std::string guideName(int cheek) { return "ro" + std::to_string(cheek); }

}  // namespace

std::shared_ptr<runtime::display::DisplayObject> BlushLook::cheek(int i) const {
  return getChildByName("r" + std::to_string(i));
}

void BlushLook::startLook() {
  for (int i = 1; i <= CHEEKS; ++i)
    if (const auto face = cheek(i)) face->setAlpha(0);
}

// Returns how many cheeks this very move filled, not how many are full: a cheek already at 1 is
// skipped and so is counted once.
int BlushLook::paint(const runtime::geom::Point& stagePoint) {
  int filled = 0;
  for (int i = 1; i <= CHEEKS; ++i) {
    const auto face = cheek(i);
    if (!face || face->alpha() >= 1 || !face->hitTestPoint(stagePoint.x, stagePoint.y, true))
      continue;
    face->setAlpha(face->alpha() + STEP);
    if (face->alpha() >= 1) {
      ++filled;
      setShown(*this, guideName(i), false);
    }
  }
  return filled;
}

std::vector<double> BlushLook::coverage() const {
  std::vector<double> opacity;
  for (int i = 1; i <= CHEEKS; ++i) {
    const auto face = cheek(i);
    // A missing cheek still takes its place as 0, so that entry 0 stays cheek 1 and entry 1 cheek
    // 2, as cover reads them.
    opacity.push_back(face ? face->alpha() : 0);
  }
  return opacity;
}

void BlushLook::cover(const std::vector<double>& coverage) {
  for (std::size_t i = 0; i < coverage.size() && i < CHEEKS; ++i)
    if (const auto face = cheek(static_cast<int>(i) + 1)) face->setAlpha(coverage[i]);
}

void BlushLook::hideGuides() {
  for (int i = 1; i <= CHEEKS; ++i) setShown(*this, guideName(i), false);
}

void BlushLook::showGuides() {
  for (int i = 1; i <= CHEEKS; ++i) setShown(*this, guideName(i), true);
}

}  // namespace game

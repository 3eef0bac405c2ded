/*
 * Each frame's script stops the clip and resets the look: frame 1 hides the guides, and later
 * frames make both cheeks transparent, so arriving at a look starts its painting afresh.
 */
#include "game/BlushLook.h"

#include <string>

namespace game {

namespace {

// A missing child is passed over, which lets dolls without guides use the same code.
void setShown(const runtime::display::DisplayObjectContainer& clip, const std::string& name,
              bool shown) {
  if (const auto child = clip.getChildByName(name)) child->setVisible(shown);
}

}  // namespace

BlushLook::BlushLook() {
  addFrameScript(1, [this] {
    stop();
    hideGuides();
  });
  for (int frame = 2; frame <= totalFrames(); ++frame) {
    addFrameScript(frame, [this] {
      stop();
      for (int i = 1; i <= 2; ++i)
        if (const auto face = cheek(i)) face->setAlpha(0);
    });
  }
  stop();
}

std::shared_ptr<runtime::display::DisplayObject> BlushLook::cheek(int i) const {
  return getChildByName("r" + std::to_string(i));
}

int BlushLook::paint(const runtime::geom::Point& stagePoint) {
  int filled = 0;
  for (int i = 1; i <= 2; ++i) {
    const auto face = cheek(i);
    // A full cheek is skipped, so it is counted as filled only by the move that completes it. One
    // move can raise both cheeks if both lie under the point.
    if (!face || face->alpha() >= 1 || !face->hitTestPoint(stagePoint.x, stagePoint.y, true))
      continue;
    face->setAlpha(face->alpha() + STEP);
    if (face->alpha() >= 1) {
      ++filled;
      setShown(*this, "ro" + std::to_string(i), false);
    }
  }
  return filled;
}

void BlushLook::hideGuides() {
  setShown(*this, "ro1", false);
  setShown(*this, "ro2", false);
}

void BlushLook::showGuides() {
  setShown(*this, "ro1", true);
  setShown(*this, "ro2", true);
}

}  // namespace game

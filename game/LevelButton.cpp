/*
 * Switches a level card between its locked and unlocked looks, with frame scripts that hold the
 * doll's eyes still or let them play. Whoever moves the card to frame 2 thus starts the eyes as
 * well.
 */
#include "game/LevelButton.h"

#include "game/LevelLock.h"

namespace game {

using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;

LevelButton::LevelButton() {
  const auto locked = [this] {
    stop();
    if (const auto eye = eyes()) eye->gotoAndStop(1);
  };
  addFrameScript(1, locked);
  if (totalFrames() >= 2) {
    addFrameScript(2, [this] {
      stop();
      if (const auto eye = eyes()) eye->gotoAndPlay(1);
    });
  }
  // Applies the locked state during construction, without waiting for the frame script.
  locked();
}

std::shared_ptr<LevelLock> LevelButton::lock() const {
  return std::dynamic_pointer_cast<LevelLock>(getChildByName("llock"));
}

void LevelButton::highlight(bool on) {
  if (const auto panel = std::dynamic_pointer_cast<MovieClip>(getChildByName("panel"))) {
    panel->gotoAndStop(on ? 2 : 1);
  }
}

void LevelButton::showFinished(bool finished) {
  if (const auto star = getChildByName("star")) star->setVisible(finished);
  if (!finished) return;
  gotoAndStop(2);
  if (const auto padlock = lock()) padlock->setVisible(false);
}

std::shared_ptr<MovieClip> LevelButton::eyes() const {
  std::shared_ptr<runtime::display::DisplayObject> object = getChildByName("panel");
  // Walks panel, doll, doll, eye; a missing link turns `object` null, which carries through the
  // remaining turns to a null result.
  for (const char* name : {"doll", "doll", "eye"}) {
    const auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object);
    object = container ? container->getChildByName(name) : nullptr;
  }
  return std::dynamic_pointer_cast<MovieClip>(object);
}

}  // namespace game

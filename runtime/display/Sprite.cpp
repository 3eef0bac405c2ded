/*
 * Finds the hand cursor by climbing the parents, and passes drags to the stage, which moves the
 * sprite.
 */
#include "runtime/display/Sprite.h"

#include "runtime/display/Stage.h"

namespace runtime::display {

bool Sprite::handCursorOver(const DisplayObject* object) {
  for (; object; object = object->parent()) {
    const auto* sprite = dynamic_cast<const Sprite*>(object);
    if (sprite && sprite->buttonMode()) return sprite->useHandCursor();
  }
  return false;
}

void Sprite::startDrag(bool lockCenter, std::optional<geom::Rectangle> bounds) {
  Stage* s = stage();
  if (!s) return;
  geom::Point offset;
  if (!lockCenter && parent()) {
    geom::Point pointer = parent()->globalToLocal(s->pointer());
    // In the parent's coordinates: a sprite at 25 with the pointer at 10 keeps an offset of 15.
    offset = {x() - pointer.x, y() - pointer.y};
  }
  s->beginDrag(std::static_pointer_cast<Sprite>(sharedFromThis()), offset, bounds);
}

void Sprite::stopDrag() {
  if (Stage* s = stage()) s->endDrag(this);
}

}  // namespace runtime::display

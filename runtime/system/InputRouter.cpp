/*
 * Turns raw pointer, touch and key input into events dispatched on the objects the scene callbacks
 * name. Pointer calls first record the position, then hit-test, update the object under the
 * pointer and send the mouse event; touch events take a shorter path through touchPoint. Handlers
 * may change the tree during a dispatch, so targets are looked up again between steps, and what is
 * remembered across calls (over_, pressed_, touchesBegun_) is held weakly.
 */
#include "runtime/system/InputRouter.h"

#include <algorithm>

#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/system/KeyMap.h"

namespace runtime::system {

namespace {

using events::MouseEvent;
using events::TouchEvent;

// The target and its ancestors, innermost first, each kept alive for the dispatches.
std::vector<InputRouter::Target> chainOf(const InputRouter::Target& target) {
  std::vector<InputRouter::Target> chain;
  // A null target gives an empty chain, so updateOver needs no special case for entering from or
  // leaving to nothing.
  for (events::EventDispatcher* node = target.get(); node; node = node->eventParent()) {
    if (auto kept = node->weak_from_this().lock()) chain.push_back(std::move(kept));
  }
  return chain;
}

bool contains(const std::vector<InputRouter::Target>& chain, const InputRouter::Target& node) {
  return std::find(chain.begin(), chain.end(), node) != chain.end();
}

}  // namespace

InputRouter::Target InputRouter::hit(const geom::Point& stagePoint) const {
  return scene_.hitTest ? scene_.hitTest(stagePoint) : nullptr;
}

void InputRouter::mouse(const Target& target, const char* type, const geom::Point& stagePoint,
                        const Target& related, int delta) {
  // Asked again for each event, so a handler that closes the input also stops the remaining events
  // of the same gesture.
  if (!target || closed()) return;
  MouseEvent event(type);
  event.delta = delta;
  event.stageX = stagePoint.x;
  event.stageY = stagePoint.y;
  const geom::Point local = scene_.toLocal ? scene_.toLocal(*target, stagePoint) : stagePoint;
  event.localX = local.x;
  event.localY = local.y;
  event.buttonDown = buttonDown_;
  event.relatedObject = related;
  target->dispatchEvent(event);
}

void InputRouter::touch(const Target& target, const char* type, int id, bool primary,
                        const geom::Point& stagePoint) {
  if (!target || closed()) return;
  TouchEvent event(type);
  event.touchPointID = id;
  event.isPrimaryTouchPoint = primary;
  event.stageX = stagePoint.x;
  event.stageY = stagePoint.y;
  const geom::Point local = scene_.toLocal ? scene_.toLocal(*target, stagePoint) : stagePoint;
  event.localX = local.x;
  event.localY = local.y;
  target->dispatchEvent(event);
}

// Sends one touch event and, after an end, a tap if the touch began on the same object that is
// still alive. An end without a known begin gives no tap.
void InputRouter::touchPoint(const char* type, int id, bool primary,
                             const geom::Point& stagePoint) {
  const Target target = hit(stagePoint);
  const std::string_view kind = type;
  if (kind == TouchEvent::TOUCH_BEGIN) touchesBegun_[id] = target;
  touch(target, type, id, primary, stagePoint);
  if (kind != TouchEvent::TOUCH_END) return;
  const auto begun = touchesBegun_.find(id);
  const Target beganOn = begun == touchesBegun_.end() ? nullptr : begun->second.lock();
  // Forgotten before the tap goes out, so a handler that starts a new touch with this id does not
  // lose its entry.
  if (begun != touchesBegun_.end()) touchesBegun_.erase(begun);
  if (beganOn && beganOn == target) touch(target, TouchEvent::TOUCH_TAP, id, primary, stagePoint);
}

// Moving from A to B, both inside P, sends mouseOut and rollOut to A, then rollOver and mouseOver
// to B. P is in both chains, so it gets no roll event of its own.
void InputRouter::updateOver(const Target& now, const geom::Point& stagePoint) {
  const Target before = over_.lock();
  if (before == now) return;
  // Stored before the dispatches, so a handler that calls refresh compares against the new object
  // and does not send the same change twice.
  over_ = now;
  const auto oldChain = chainOf(before);
  const auto newChain = chainOf(now);
  mouse(before, MouseEvent::MOUSE_OUT, stagePoint, now);
  for (const Target& node : oldChain) {
    if (!contains(newChain, node)) mouse(node, MouseEvent::ROLL_OUT, stagePoint, now);
  }
  for (auto node = newChain.rbegin(); node != newChain.rend(); ++node) {
    if (!contains(oldChain, *node)) mouse(*node, MouseEvent::ROLL_OVER, stagePoint, before);
  }
  mouse(now, MouseEvent::MOUSE_OVER, stagePoint, before);
}

void InputRouter::setPointer(const geom::Point& stagePoint) {
  pointer_ = stagePoint;
  if (scene_.pointerMoved) scene_.pointerMoved(stagePoint);
}

// With no position known yet, pointer_ differs from every point, so the first press also starts
// with a move.
void InputRouter::pointerDown(const geom::Point& stagePoint) {
  // A pointer that jumps (a script, a touch screen) first moves there, as a mouse would.
  if (pointer_ != stagePoint) pointerMove(stagePoint);
  // Set after the catch-up move, which therefore sends no touchMove for a press that has not
  // begun.
  buttonDown_ = true;
  touchPoint(TouchEvent::TOUCH_BEGIN, MOUSE_TOUCH_POINT, true, stagePoint);
  // Tested afresh, because the touchBegin handlers may have changed what lies under the pointer.
  const Target target = hit(stagePoint);
  updateOver(target, stagePoint);
  pressed_ = target;
  mouse(target, MouseEvent::MOUSE_DOWN, stagePoint);
}

void InputRouter::pointerMove(const geom::Point& stagePoint) {
  setPointer(stagePoint);
  if (buttonDown_) touchPoint(TouchEvent::TOUCH_MOVE, MOUSE_TOUCH_POINT, true, stagePoint);
  const Target target = hit(stagePoint);
  updateOver(target, stagePoint);
  mouse(target, MouseEvent::MOUSE_MOVE, stagePoint);
}

void InputRouter::wheel(const geom::Point& stagePoint, int delta) {
  if (pointer_ != stagePoint) pointerMove(stagePoint);
  mouse(hit(stagePoint), MouseEvent::MOUSE_WHEEL, stagePoint, nullptr, delta);
}

// A release at a new place first moves there with the button still down, so touchMove and
// mouseMove come before touchEnd and mouseUp.
void InputRouter::pointerUp(const geom::Point& stagePoint) {
  if (pointer_ != stagePoint) pointerMove(stagePoint);
  // Kept for the touchEnd and click tests; a release without a press still sends mouseUp, but
  // neither of those.
  const bool wasDown = buttonDown_;
  buttonDown_ = false;
  if (wasDown) touchPoint(TouchEvent::TOUCH_END, MOUSE_TOUCH_POINT, true, stagePoint);
  const Target target = hit(stagePoint);
  updateOver(target, stagePoint);
  mouse(target, MouseEvent::MOUSE_UP, stagePoint);
  const Target pressed = pressed_.lock();
  // Cleared before the click is sent, so one press gives one click at most.
  pressed_.reset();
  if (wasDown && pressed && pressed == target) mouse(target, MouseEvent::CLICK, stagePoint);
}

// Sends only the out, over and roll events of a change, no mouseMove, and does nothing until a
// pointer position is known.
void InputRouter::refresh() {
  if (pointer_) updateOver(hit(*pointer_), *pointer_);
}

// Ids share one map with the mouse, which uses MOUSE_TOUCH_POINT (0), so fingers passed here need
// other ids.
void InputRouter::touchBegin(int touchPointId, const geom::Point& stagePoint) {
  touchPoint(TouchEvent::TOUCH_BEGIN, touchPointId, false, stagePoint);
}

void InputRouter::touchMove(int touchPointId, const geom::Point& stagePoint) {
  touchPoint(TouchEvent::TOUCH_MOVE, touchPointId, false, stagePoint);
}

void InputRouter::touchEnd(int touchPointId, const geom::Point& stagePoint) {
  touchPoint(TouchEvent::TOUCH_END, touchPointId, false, stagePoint);
}

void InputRouter::key(const char* type, std::uint32_t keyCode, std::uint32_t charCode) {
  if (closed()) return;
  bool prevented = false;
  for (const auto& source : {scene_.keyTarget, scene_.application}) {
    const Target target = source ? source() : nullptr;
    if (!target) continue;
    events::KeyboardEvent event(type);
    event.keyCode = keyCode;
    event.charCode = charCode;
    // A prevented event from either target is enough to hold back the default action, and the
    // second target still gets the key.
    prevented = !target->dispatchEvent(event) || prevented;
  }
  if (!prevented && keyCode == KeyMap::BACK &&
      std::string_view(type) == events::KeyboardEvent::KEY_DOWN && scene_.backDefault) {
    scene_.backDefault();
  }
}

void InputRouter::keyDown(std::uint32_t keyCode, std::uint32_t charCode) {
  key(events::KeyboardEvent::KEY_DOWN, keyCode, charCode);
}

void InputRouter::keyUp(std::uint32_t keyCode, std::uint32_t charCode) {
  key(events::KeyboardEvent::KEY_UP, keyCode, charCode);
}

}  // namespace runtime::system

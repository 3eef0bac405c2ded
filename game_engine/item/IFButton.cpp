/*
 * Turns pointer events on an item into looks, sounds and callbacks. After activate has attached
 * the listeners, onPointer filters the events and passes them to press, release, rollOver and
 * rollOut. These move state_ through changeState, which picks a frame or a scale, and reach the
 * callbacks through callBack. The press position, inside_ and rollOutCounter_ carry what happened
 * between events and decide whether a release is a click. deActivate removes the listeners, gives
 * back the remembered item settings and returns to the normal look.
 */
#include "game_engine/item/IFButton.h"

#include "game_engine/core/Globals.h"
#include "game_engine/core/Memory.h"
#include "game_engine/core/PlatformInfo.h"
#include "game_engine/error/Warning.h"
#include "game_engine/event/ChildEvent.h"
#include "game_engine/item/EventArgument.h"
#include "game_engine/item/Item.h"
#include "game_engine/sound/SoundLoader.h"
#include "game_engine/sound/SoundManager.h"

namespace game_engine::item {

namespace {

using runtime::events::Event;
using runtime::events::MouseEvent;
using runtime::value::Value;

// onPointer casts to MouseEvent unchecked, so only mouse events may be listed here.
constexpr const char* POINTER_EVENTS[] = {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP,
                                          MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT};

// What activation changes on the item, kept in the memory store and given back at deactivation.
constexpr const char* BUTTON_MODE_KEY = "button_mode";
constexpr const char* MOUSE_ENABLED_KEY = "mouseEnabled";
constexpr const char* MOUSE_CHILDREN_KEY = "mouseChildren";
constexpr const char* AWARE_AFTER_CHILDREN_CREATED_KEY = "aware_after_children_created";

// Calls the setter with the value last remembered under the key, if one was.
template <class Setter>
void restore(const std::string& memId, const char* key, Setter setter) {
  // Nothing remembered means no Boolean, so a deactivation without an earlier activation leaves
  // the setting alone.
  const Value remembered = core::Memory::getValue(memId, key);
  if (remembered.isBoolean()) setter(remembered.asBoolean());
}

}  // namespace

IFButton::IFButton()
    : ItemFunctionality(TYPE),
      hoverSound_(sound::SoundLoader::HOVER_NAME),
      clickSound_(sound::SoundLoader::CLICK_NAME) {
  addTypes({CB_TYPE_CLICK, CB_TYPE_ROLL_OVER, CB_TYPE_ROLL_OUT});
  // The sound players come first, so a click sounds before anything it starts. They belong to
  // this functionality's own lists, which live no longer than it does.
  addCB(CB_TYPE_CLICK, Value(Value::Function([this](const std::vector<Value>&) {
          playQuietly(clickSound_);
          return Value();
        })));
  const Value hover(Value::Function([this](const std::vector<Value>& arguments) {
    // Arguments are the item, then the event. The same function sits in both roll lists, so the
    // type check keeps a roll-out silent.
    const auto event = arguments.size() > 1 ? arguments[1].as<EventArgument>() : nullptr;
    if (event && event->event->type() == MouseEvent::ROLL_OVER) playQuietly(hoverSound_);
    return Value();
  }));
  addCB(CB_TYPE_ROLL_OVER, hover);
  addCB(CB_TYPE_ROLL_OUT, hover);
  // Bound once and kept, because stopListening must be given the same listener that was
  // registered.
  pointer_ = runtime::events::Listener::bind(lifetime_, this, &IFButton::onPointer);
}

bool IFButton::onMobile() {
  const auto platform = game_engine::core::Globals::getPlatform();
  // An unset platform counts as not mobile.
  return platform && platform->isMobile();
}

// Plays with the manager's warnings switched off; the two calls around the play belong together.
void IFButton::playQuietly(const std::string& name) {
  auto& manager = sound::SoundManager::singleton();
  manager.removeWarning();
  manager.playSound(name);
  manager.resumeWarning();
}

void IFButton::activate() {
  Item* owner = item();
  if (!owner) return;
  ItemFunctionality::activate();
  // Applies a flag that was set while there was no item, when setEnabled could only store it.
  setEnabled(enabled_);
  // Only the last value is ever given back, so each key keeps just that one.
  core::Memory::storeValue(mem_id(), BUTTON_MODE_KEY, owner->buttonMode(), true);
  core::Memory::storeValue(mem_id(), MOUSE_ENABLED_KEY, owner->mouseEnabled(), true);
  core::Memory::storeValue(mem_id(), MOUSE_CHILDREN_KEY, owner->mouseChildren(), true);
  core::Memory::storeValue(mem_id(), AWARE_AFTER_CHILDREN_CREATED_KEY,
                           owner->aware_after_children_created(), true);
  // Drops what a previous activation left behind, so an old press cannot turn into a click.
  inside_ = false;
  mouseDown_.reset();
  rollOutCounter_ = 0;
  owner->setMouseChildren(false);
  owner->set_aware_after_children_created(onMobile());
  for (const char* type : POINTER_EVENTS) owner->listenWhileVisible(owner, type, pointer_);
  // Every zoned entity around the item answers, the outermost last: its zone stays.
  auto query = std::make_shared<event::ChildEventParam>(event::ChildEventParam::TYPE_QUERY);
  // Without an answer, zone_ keeps the value it had.
  query->call_back = [this](const event::ChildEventParam& answer) { zone_ = answer.zone; };
  owner->dispatchEvent(event::ChildEvent(event::ChildEvent::CHILD, query));
  // The frames are the button's looks, so the clip must not play through them.
  owner->stop();
  // A pointer already resting on the item has to count as inside, or rollOut would ignore its
  // leaving.
  testInside();
}

void IFButton::deActivate() {
  ItemFunctionality::deActivate();
  Item* owner = item();
  if (!owner) return;
  for (const char* type : POINTER_EVENTS) owner->stopListening(owner, type, pointer_);
  restore(mem_id(), BUTTON_MODE_KEY, [owner](bool value) { owner->setButtonMode(value); });
  restore(mem_id(), MOUSE_CHILDREN_KEY, [owner](bool value) { owner->setMouseChildren(value); });
  restore(mem_id(), AWARE_AFTER_CHILDREN_CREATED_KEY,
          [owner](bool value) { owner->set_aware_after_children_created(value); });
  restore(mem_id(), MOUSE_ENABLED_KEY, [owner](bool value) { owner->setMouseEnabled(value); });
  // Returns the item to the normal frame and undoes a scale still in force.
  changeState(STATE_NORMAL);
}

void IFButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (Item* owner = item()) {
    owner->setMouseEnabled(enabled);
    owner->setButtonMode(enabled);
  }
  // A disabled button ignores pointer events, so no later roll-out or release would reset its
  // look.
  if (!enabled) changeState(STATE_NORMAL);
}

void IFButton::set_click_sound(const std::string& name) {
  // An unregistered name leaves the current sound in place and only warns.
  if (sound::SoundManager::singleton().isRegistered(name)) {
    clickSound_ = name;
    return;
  }
  error::Warning::show("BaseButton",
                       "Attempted to set unregistered sound " + name + " as click sound");
}

void IFButton::set_hover_sound(const std::string& name) {
  if (sound::SoundManager::singleton().isRegistered(name)) {
    hoverSound_ = name;
    return;
  }
  error::Warning::show("MovieButton",
                       "Attempted to set unregistered sound " + name + " as hover sound");
}

void IFButton::onPointer(Event& event) {
  // The listeners stay attached while the button is disabled; events are dropped here instead.
  if (!isActive() || !enabled_) return;
  auto& pointer = static_cast<MouseEvent&>(event);
  const std::string& type = event.type();
  if (type == MouseEvent::MOUSE_DOWN) {
    press(pointer);
  } else if (type == MouseEvent::MOUSE_UP) {
    release(pointer);
  } else if (onMobile()) {
    // Roll events are ignored on mobile, so there a click depends on the click state lasting until
    // the release.
    return;
  } else if (type == MouseEvent::ROLL_OVER) {
    rollOver(pointer);
  } else if (type == MouseEvent::ROLL_OUT) {
    rollOut(pointer);
  }
}

void IFButton::rollOver(MouseEvent& event) {
  // A repeated roll-over without a roll-out between is ignored, so the callbacks run once per
  // entry.
  if (!setHover_ || inside_) return;
  inside_ = true;
  changeState(STATE_ROLL);
  callBack(CB_TYPE_ROLL_OVER, event);
}

void IFButton::rollOut(MouseEvent& event) {
  if (!setHover_ || !inside_) return;
  ++rollOutCounter_;
  inside_ = false;
  // The press's own look change took the button from under the pointer: that is a click.
  if (mouseDown_ && mouseDown_->localX == event.localX && mouseDown_->localY == event.localY) {
    // Cleared before the click, so the release that follows finds no press and does not click
    // again.
    mouseDown_.reset();
    click(event);
  }
  changeState(STATE_NORMAL);
  callBack(CB_TYPE_ROLL_OUT, event);
}

void IFButton::press(MouseEvent& event) {
  mouseDown_ = Press{event.localX, event.localY};
  changeState(STATE_CLICK);
  // Counts roll-outs since this press; release relies on it.
  rollOutCounter_ = 0;
}

void IFButton::release(MouseEvent& event) {
  // The pointer may leave once and come back: press, out, over, release is a click with a count of
  // 1. Leaving twice makes the count 2, and the release is ignored.
  if (!mouseDown_ || (state_ != STATE_CLICK && rollOutCounter_ != 1)) return;
  changeState(STATE_NORMAL);
  // Runs after the return to normal, so the hit test sees the normal size and the roll look comes
  // back if the pointer is still over the item.
  testInside();
  mouseDown_.reset();
  click(event);
}

void IFButton::click(MouseEvent& event) {
  if (!isActive() || !enabled_) return;
  // Disabled before the callbacks run, so a callback that enables the button again has the last
  // word.
  if (oneTime_) setEnabled(false);
  callBack(CB_TYPE_CLICK, event);
}

void IFButton::testInside() {
  Item* owner = item();
  if (!owner || !enabled_ || !owner->stage()) return;
  // The hit test takes stage coordinates, while mouseX and mouseY are the item's own.
  const auto pointer = owner->localToGlobal({owner->mouseX(), owner->mouseY()});
  if (!owner->hitTestPoint(pointer.x, pointer.y, true)) return;
  inside_ = true;
  // On mobile the pointer counts as inside but the look stays normal.
  if (!onMobile()) changeState(STATE_ROLL);
}

void IFButton::changeState(const std::string& state) {
  if (state == state_) return;
  // Recorded even without an item or with that look switched off, since release judges by the
  // state and not by the look.
  state_ = state;
  Item* owner = item();
  if (!owner) return;
  if (state == STATE_NORMAL) {
    owner->gotoAndStop(NORMAL_FRAME);
    if (scaleOrig_) {
      owner->setScaleX(scaleOrig_->x);
      owner->setScaleY(scaleOrig_->y);
      // Emptied so that the next roll-over or press captures the item's scale afresh.
      scaleOrig_.reset();
    }
  } else if (state == STATE_ROLL && rollOverStateActive_) {
    // A clip with enough frames shows its drawn look; a shorter one is scaled instead.
    if (owner->totalFrames() >= ROLL_FRAME) {
      owner->gotoAndStop(ROLL_FRAME);
      return;
    }
    if (!scaleOrig_) scaleOrig_ = Scale{owner->scaleX(), owner->scaleY()};
    // Both factors apply to the original scale, never to the current one: from 1, a roll factor of
    // 1.1 and then a click factor of 0.9 give 0.9, not 0.99.
    owner->setScaleX(scaleOrig_->x * rollScaleFactor_);
    owner->setScaleY(scaleOrig_->y * rollScaleFactor_);
  } else if (state == STATE_CLICK && clickStateActive_) {
    if (owner->totalFrames() >= CLICK_FRAME) {
      owner->gotoAndStop(CLICK_FRAME);
      return;
    }
    // Without a roll-over before (a touch screen), the size before the press is the normal one.
    if (!scaleOrig_) scaleOrig_ = Scale{owner->scaleX(), owner->scaleY()};
    owner->setScaleX(scaleOrig_->x * clickScaleFactor_);
    owner->setScaleY(scaleOrig_->y * clickScaleFactor_);
  }
}

// Wraps a copy of the event, so callbacks can keep the event itself beyond the dispatch, though
// not its target.
void IFButton::callBack(std::string_view type, const Event& event) {
  ItemFunctionality::callBack(type, {Value(std::make_shared<EventArgument>(event))});
}

}  // namespace game_engine::item

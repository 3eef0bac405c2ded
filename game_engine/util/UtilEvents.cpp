/*
 * Cuts off ENTER_FRAME events for objects that are off the stage, and writes debugging lines to
 * the console. stopInvisibleEnterFrame registers a listener on the object and remembers it in a
 * map shared within the process; resumeInvisibleEnterFrame looks it up there, because taking a
 * listener off needs the reference it was added with. The trace functions keep no state of their
 * own.
 */
#include <chrono>
#include <map>

#include "game_engine/util/ClassName.h"
#include "game_engine/util/Util.h"
#include "resources/Console.h"
#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/system/DateFormatter.h"

// The toolbox's events and tracing.
namespace game_engine::util {

namespace {

// The listeners of stopInvisibleEnterFrame by object, to take them off again.
std::map<const runtime::display::DisplayObject*, runtime::events::ListenerRef>&
invisibleEnterFrameStops() {
  static std::map<const runtime::display::DisplayObject*, runtime::events::ListenerRef> stops;
  return stops;
}

}  // namespace

void Util::killEvent(runtime::events::Event& event) { event.stopImmediatePropagation(); }

runtime::events::ListenerRef Util::addWeakEventListener(
    runtime::events::EventDispatcher& source, std::string_view type,
    runtime::events::Listener::Handler listener) {
  return source.addEventListener(type, std::move(listener), false, 0, true);
}

void Util::stopInvisibleEnterFrame(DisplayObject& object) {
  // Taking off an earlier stop first keeps one listener per object. Otherwise a second call would
  // overwrite the map entry, and the first listener could no longer be removed.
  resumeInvisibleEnterFrame(object);
  // The handler reaches the object through the event, so it keeps nothing alive.
  auto stop = runtime::events::Listener::create([](runtime::events::Event& event) {
    const auto* target = dynamic_cast<const DisplayObject*>(event.currentTarget());
    // Without a stage the listeners after this one don't run. Once the object is back on a stage
    // the event passes untouched, so no call to resumeInvisibleEnterFrame is needed for that.
    if (target && !target->stage()) event.stopImmediatePropagation();
  });
  object.addEventListener(runtime::events::Event::ENTER_FRAME, stop, false,
                          INVISIBLE_ENTER_FRAME_PRIORITY);
  invisibleEnterFrameStops()[&object] = stop;
}

void Util::resumeInvisibleEnterFrame(DisplayObject& object) {
  const auto found = invisibleEnterFrameStops().find(&object);
  if (found == invisibleEnterFrameStops().end()) return;
  object.removeEventListener(runtime::events::Event::ENTER_FRAME, found->second);
  invisibleEnterFrameStops().erase(found);
}

void Util::traceChildrenTypeName(const Container& container) {
  constexpr std::string_view RULE = "----------";
  resources::Console::write(RULE);
  for (const Object& child : container.children()) {
    resources::Console::write(ClassName::of(*child) + " " + child->name());
  }
  resources::Console::write(RULE);
}

void Util::traceTimeStamp() {
  resources::Console::write(
      "Time stamp: " +
      runtime::system::DateFormatter("HH:mm:ss").format(std::chrono::system_clock::now()));
}

void Util::traceObject(const Value::Map& object) {
  for (const auto& [key, value] : object) resources::Console::write(key + " : " + value.toText());
}

}  // namespace game_engine::util

/*
 * Turns an entity's frame events into ticks and runs the pending calls on them. Each frame event
 * reaches step(), which counts frames and calls tick() once per _frame_unit of them; tick() walks
 * the pending list, fires what is due and drops what is finished. Time is measured as the tick
 * count now minus the count at registration, so both counts and the list are reset together.
 * init() must have run before calls are accepted.
 */
#include "game_engine/time/FrameTimer.h"

#include <algorithm>
#include <cmath>

#include "game_engine/callback/makeCallBack.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/error/Warning.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::time {

namespace {

constexpr std::string_view SOURCE = "FrameTimer";

}  // namespace

FrameTimer::FrameTimer(entity::Entity& entity)
    : _ed(entity), _self(std::make_shared<FrameTimer*>(this)) {
  std::weak_ptr<FrameTimer*> self = _self;
  _frame_listener = runtime::events::Listener::create([self](runtime::events::Event&) {
    if (auto timer = self.lock()) (*timer)->step();
  });
  if (_ed.stage()) {
    init();
  } else {
    _init_call_back = callback::makeCallBack([self] {
      if (auto timer = self.lock()) (*timer)->init();
    });
    _ed.addCB(entity::Entity::CB_TYPE_AFTER_CREATE, _init_call_back);
  }
}

// The entity's callback and listener stay with it and do nothing once the timer is gone: the
// entity may be halfway through its own destruction here.
FrameTimer::~FrameTimer() = default;

std::uint32_t FrameTimer::toTicks(double seconds) {
  const double ticks = std::floor(seconds / TIME_UNIT);
  // The negated test also catches NaN, which fails every comparison; converting NaN or a negative
  // number to unsigned would be undefined.
  if (!(ticks > 0)) return 0;
  return ticks >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(ticks);
}

void FrameTimer::init() {
  stopStepping();
  const runtime::display::Stage* stage = _ed.stage();
  const double rate = stage ? stage->frameRate() : runtime::system::FrameLoop::DEFAULT_FRAME_RATE;
  // At 25 frames per second the unit below is floor(2.5) = 2 frames, so a tick lasts 80 ms there
  // and calls run somewhat early.
  _frame_rate = static_cast<unsigned>(std::max(0.0, rate));
  // Below 10 frames per second floor(rate / 10) is 0; a tick is at least one frame.
  _frame_unit = std::max(1u, static_cast<unsigned>(std::floor(_frame_rate * TIME_UNIT)));
  _frame_count = 0;
  _frame_unit_count = 0;
  _registered.clear();
  _initialized = true;
}

bool FrameTimer::warnBeforeInit(std::string_view operation) const {
  // True tells the caller to return: a call made too early is dropped, not queued.
  if (_initialized) return false;
  error::Warning::show(SOURCE, "Function \"", operation, "\" called before object initialization.");
  return true;
}

void FrameTimer::delayedCall(const Value& function, double seconds) {
  if (warnBeforeInit("delayedCall")) return;
  add({.id = 0,
       .added = _frame_unit_count,
       .function = function,
       .type = TYPE_DELAY,
       .delay = toTicks(seconds)});
}

void FrameTimer::periodicCall(const Value& function, double period, bool nextTime,
                              double duration) {
  if (warnBeforeInit("periodicCall")) return;
  add({.id = 0,
       .added = _frame_unit_count,
       .function = function,
       .type = TYPE_PERIODIC,
       .period = toTicks(period),
       .nextTime = nextTime,
       .duration = toTicks(duration)});
}

void FrameTimer::add(PendingCall call) {
  // The id given by the caller is only a placeholder. Ids are not reused, so tick() can find an
  // entry again after the list has shifted.
  call.id = _next_id++;
  _registered.push_back(std::move(call));
  startStepping();
}

void FrameTimer::clear() {
  if (warnBeforeInit("clear")) return;
  _registered.clear();
  _frame_count = 0;
  _frame_unit_count = 0;
  stopStepping();
}

// The tick count stands still while stepping is stopped, so a delay of 5 ticks frozen after 2
// still has 3 to go.
void FrameTimer::freeze() { stopStepping(); }

void FrameTimer::unFreeze() {
  if (!_registered.empty()) startStepping();
}

bool FrameTimer::stepping() const {
  return _ed.isListening(&_ed, runtime::events::Event::ENTER_FRAME, _frame_listener);
}

void FrameTimer::startStepping() {
  if (stepping()) return;
  _ed.listenWhileVisible(&_ed, runtime::events::Event::ENTER_FRAME, _frame_listener);
}

void FrameTimer::stopStepping() {
  if (!stepping()) return;
  _ed.stopListening(&_ed, runtime::events::Event::ENTER_FRAME, _frame_listener);
}

void FrameTimer::step() {
  ++_frame_count;
  if (_frame_count % _frame_unit != 0) return;
  // Set back before tick(), so that if stepping stops there, the next call registered starts on a
  // full tick.
  _frame_count = 0;
  ++_frame_unit_count;
  tick();
}

void FrameTimer::tick() {
  // By index, re-reading the size: calls registered during the tick are reached in it.
  for (std::size_t i = 0; i < _registered.size();) {
    // A copy, as the function may register or clear calls, which would leave a reference into the
    // vector dangling.
    const PendingCall call = _registered[i];
    const unsigned elapsed = _frame_unit_count - call.added;
    bool done = false;
    if (call.type == TYPE_PERIODIC) {
      const bool due = !call.nextTime || _frame_unit_count > call.added;
      // A period of 3 fires at elapsed 3, 6, 9. Elapsed 0 divides evenly too, hence the nextTime
      // test above; the zero test keeps the remainder from dividing by zero.
      if (due && call.period != 0 && elapsed % call.period == 0) call.function.call();
      // Checked after firing, so a call due exactly at the end still runs: period 3 with duration
      // 6 fires at 3 and 6, then goes.
      done = call.duration != 0 && elapsed == call.duration;
    } else if (elapsed >= call.delay) {
      call.function.call();
      done = true;
    }
    // The call may have changed the list: find the entry again by its id.
    const auto at = std::find_if(_registered.begin(), _registered.end(),
                                 [&](const PendingCall& entry) { return entry.id == call.id; });
    if (at == _registered.end()) {
      // Gone already (a clear); whatever now stands at i has not been seen.
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(at - _registered.begin());
    if (done) {
      _registered.erase(at);
      // The erase moved the following entry into this place; advancing would make it miss the
      // tick.
      i = index;
    } else {
      i = index + 1;
    }
  }
  if (_registered.empty()) stopStepping();
}

}  // namespace game_engine::time

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/events/Listener.h"
#include "runtime/value/Value.h"

namespace game_engine::entity {
class Entity;
}

namespace game_engine::time {

// Counts an entity's frames into ticks of a tenth of a second and runs delayed and periodic
// calls on them. It starts at the entity's creation (at once when the entity is on the stage
// already) and again at every later creation, each time with no pending calls. It steps, by a
// listener that ends at the entity's destruction, only while calls are pending and it is not
// frozen.
//
// A tick lasts at least one frame, also under 10 frames per second. A delay shorter than a tick
// (0 ticks) fires at the first tick it meets, and a period of 0 ticks never fires.
class FrameTimer {
 public:
  using Value = runtime::value::Value;

  static constexpr double TIME_UNIT = 0.1;
  static constexpr std::string_view TYPE_DELAY = "TYPE_DELAY";
  static constexpr std::string_view TYPE_PERIODIC = "TYPE_PERIODIC";

  explicit FrameTimer(entity::Entity& entity);
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Calls the function (a function value, called without arguments) `seconds` from now, counted
  // in whole ticks.
  void delayedCall(const Value& function, double seconds);
  // Calls it every `period` seconds; with nextTime false also on the tick of registration when
  // registered during a tick. A duration above 0 ends the calls after that many seconds.
  void periodicCall(const Value& function, double period, bool nextTime = true,
                    double duration = 0);
  // Drops every pending call, restarts the counts and stops stepping.
  void clear();
  // Stops stepping, keeping the pending calls; unFreeze steps again if any are pending.
  void freeze();
  void unFreeze();

  // Seconds as whole ticks, rounded down (0.3 s is 2 ticks, as 0.3 / 0.1 < 3 in doubles).
  static std::uint32_t toTicks(double seconds);

  bool initialized() const { return _initialized; }
  // The entity's destruction ends the stepping too, without the timer being told.
  bool stepping() const;
  unsigned frameRate() const { return _frame_rate; }
  unsigned frameUnit() const { return _frame_unit; }
  unsigned tickCount() const { return _frame_unit_count; }
  std::size_t pendingCount() const { return _registered.size(); }

 private:
  struct PendingCall {
    std::uint64_t id;
    unsigned added;
    Value function;
    std::string_view type;
    unsigned delay = 0;
    unsigned period = 0;
    bool nextTime = true;
    unsigned duration = 0;
  };

  void init();
  bool warnBeforeInit(std::string_view operation) const;
  void add(PendingCall call);
  void step();
  void tick();
  void removeCall(std::uint64_t id);
  void startStepping();
  void stopStepping();

  entity::Entity& _ed;
  unsigned _frame_rate = 0;
  unsigned _frame_unit = 1;
  unsigned _frame_count = 0;
  unsigned _frame_unit_count = 0;
  std::vector<PendingCall> _registered;
  bool _initialized = false;
  std::uint64_t _next_id = 1;
  // Held weakly by the callbacks given to the entity, which may outlive this timer.
  std::shared_ptr<FrameTimer*> _self;
  Value _init_call_back;
  runtime::events::ListenerRef _frame_listener;
};

}  // namespace game_engine::time

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/system/Clock.h"

namespace runtime::system {

// One-shot timers in milliseconds and next-frame calls, on one clock. Timers due at the same
// time run in the order they were set; a timer cancelled before its turn never runs, also when
// it is cancelled by another timer of the same pass.
class Timers {
 public:
  using Callback = std::function<void()>;
  using Id = std::uint64_t;

  explicit Timers(const Clock& clock) : clock_(clock) {}

  // Runs `callback` once, `delayMs` from now (negative delays count as 0). Ids start at 1.
  Id setTimeout(double delayMs, Callback callback);
  // True when the timer was still pending.
  bool cancel(Id id);
  bool isPending(Id id) const { return dueById_.contains(id); }
  std::size_t pendingCount() const { return queue_.size(); }
  std::optional<double> nextDueMs() const;

  // Queues a call for the next frame; calls queued while the frame's calls run wait for the
  // frame after.
  void callLater(Callback callback);
  std::size_t nextFrameCount() const { return nextFrame_.size(); }

  // Runs every timer due at the clock's time that was set before this pass began, earliest first.
  void runDue();
  // Runs the timers due at or before `ms` one at a time, each with the manual clock moved to its
  // due time, so the program sees the time it asked for.
  void runUntil(Clock& manualClock, double ms);
  void runNextFrameCalls();
  // Drops every pending timer and next-frame call.
  void clear();

 private:
  bool runFirstDue(double nowMs, Id before);

  const Clock& clock_;
  Id nextId_ = 1;
  std::map<std::pair<double, Id>, Callback> queue_;
  std::unordered_map<Id, double> dueById_;
  std::vector<Callback> nextFrame_;
};

}  // namespace runtime::system

#include "runtime/system/Timers.h"

#include <algorithm>

#include "runtime/events/Guarded.h"

namespace runtime::system {

Timers::Id Timers::setTimeout(double delayMs, Callback callback) {
  const Id id = nextId_++;
  const double due = clock_.nowMs() + std::max(0.0, delayMs);
  queue_.emplace(std::make_pair(due, id), std::move(callback));
  dueById_.emplace(id, due);
  return id;
}

bool Timers::cancel(Id id) {
  const auto found = dueById_.find(id);
  if (found == dueById_.end()) return false;
  queue_.erase({found->second, id});
  dueById_.erase(found);
  return true;
}

std::optional<double> Timers::nextDueMs() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

void Timers::callLater(Callback callback) { nextFrame_.push_back(std::move(callback)); }

bool Timers::runFirstDue(double nowMs, Id before) {
  if (queue_.empty()) return false;
  const auto first = queue_.begin();
  if (first->first.first > nowMs || first->first.second >= before) return false;
  Callback callback = std::move(first->second);
  dueById_.erase(first->first.second);
  queue_.erase(first);
  events::runGuarded(callback);
  return true;
}

void Timers::runDue() {
  // A timer set by one of this pass with no delay waits for the next pass, or a zero-delay
  // timer that sets itself again would never let the frame end.
  const Id before = nextId_;
  const double now = clock_.nowMs();
  while (runFirstDue(now, before)) {
  }
}

void Timers::runUntil(Clock& manualClock, double ms) {
  // One pass per due time; zero-delay timers set by a pass are left to the next frame's pass.
  std::optional<double> lastPass;
  for (auto due = nextDueMs(); due && *due <= ms && (!lastPass || *due > *lastPass);
       due = nextDueMs()) {
    manualClock.advanceTo(std::max(*due, manualClock.nowMs()));
    runDue();
    lastPass = manualClock.nowMs();
  }
}

void Timers::clear() {
  queue_.clear();
  dueById_.clear();
  nextFrame_.clear();
}

void Timers::runNextFrameCalls() {
  std::vector<Callback> calls;
  calls.swap(nextFrame_);
  for (const Callback& call : calls) events::runGuarded(call);
}

}  // namespace runtime::system

#include "runtime/system/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/events/Broadcast.h"
#include "runtime/events/Event.h"
#include "runtime/events/Guarded.h"

namespace runtime::system {

namespace {
FrameLoop* currentLoop = nullptr;
}

FrameLoop::FrameLoop(Clock& clock)
    : clock_(clock),
      timers_(clock),
      tweener_([&clock] { return clock.nowMs(); }),
      frameBaseMs_(clock.nowMs()) {}

FrameLoop::~FrameLoop() {
  // A loop that is no longer current must leave its successor in place.
  if (currentLoop == this) currentLoop = nullptr;
}

FrameLoop& FrameLoop::current() {
  if (!currentLoop) throw std::logic_error("no frame loop is running");
  return *currentLoop;
}

bool FrameLoop::hasCurrent() { return currentLoop != nullptr; }

void FrameLoop::makeCurrent() {
  currentLoop = this;
  tweener_.makeCurrent();
}

void FrameLoop::setFrameRate(double framesPerSecond) {
  if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0) return;
  // Must come before the new rate is stored, as the last frame's time depends on the old one.
  // After 12 frames at 24 per second from 0 the base becomes 500, and at 50 per second the next
  // frame is due at 520.
  rebase(frameTimeMs(framesSinceBase_));
  frameRate_ = framesPerSecond;
}

double FrameLoop::frameTimeMs(std::uint64_t frames) const {
  return frameBaseMs_ + static_cast<double>(frames) * 1000 / frameRate_;
}

void FrameLoop::rebase(double baseMs) {
  frameBaseMs_ = baseMs;
  framesSinceBase_ = 0;
}

FrameLoop::ServiceId FrameLoop::addService(Service service) {
  const ServiceId id = nextServiceId_++;
  services_.emplace(id, std::move(service));
  return id;
}

bool FrameLoop::removeService(ServiceId id) { return services_.erase(id) > 0; }

void FrameLoop::runHook(const Hook& hook) {
  if (hook) events::runGuarded(hook);
}

void FrameLoop::runServices() {
  // Services may add or remove others while they run, which could invalidate a loop over the map
  // itself. Ids rise with each addition, so map order is order of adding; a service added now
  // waits for the next tick.
  std::vector<ServiceId> ids;
  for (const auto& [id, service] : services_) ids.push_back(id);
  const double now = clock_.nowMs();
  for (ServiceId id : ids) {
    const auto found = services_.find(id);
    if (found == services_.end()) continue;
    // A copy, so a service that removes itself is not destroyed while it runs.
    const Service service = found->second;
    events::runGuarded([&] { service(now); });
  }
}

void FrameLoop::halt(double delayMs, Hook then) {
  if (halted_) return;
  halted_ = true;
  timers_.clear();
  timers_.setTimeout(delayMs, std::move(then));
}

void FrameLoop::tick() {
  ++frameCount_;
  // Any phase may halt the loop; the phases after it are then skipped, all but the render.
  if (!halted_) runHook(input_);
  // Once halted, the halt's own timer is the only one left.
  timers_.runDue();
  if (!halted_) timers_.runNextFrameCalls();
  if (!halted_) events::Broadcast::dispatch(events::Event(events::Event::ENTER_FRAME));
  if (!halted_) tweener_.step(clock_.nowMs());
  if (!halted_) runHook(timelines_);
  if (!halted_) runServices();
  runHook(render_);
}

// Counted before the tick, so a frame rate set during the frame counts from this frame.
void FrameLoop::consumeFrame() { ++framesSinceBase_; }

void FrameLoop::advanceFrames(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) {
    // Read before the timers run, so a timer that changes the frame rate does not move this frame.
    const double due = nextFrameMs();
    timers_.runUntil(clock_, due);
    // advanceTo() throws on an earlier time, so the target is never put before the present.
    clock_.advanceTo(std::max(due, clock_.nowMs()));
    consumeFrame();
    tick();
  }
}

void FrameLoop::advanceMs(double ms) {
  // At 24 frames per second, 100 ms from 0 runs frames at about 41.7 and 83.3; the next is due at
  // 125, so the rest of the time runs timers alone. A negative ms counts as zero.
  const double target = clock_.nowMs() + std::max(0.0, ms);
  while (nextFrameMs() <= target) advanceFrames(1);
  timers_.runUntil(clock_, target);
  clock_.advanceTo(std::max(target, clock_.nowMs()));
}

double FrameLoop::runDue() {
  timers_.runDue();
  // At 24 per second from 0, a clock at 100 counts the frame due at 41.7, finds the one at 83.3
  // overdue too and moves the base to 100, so the next is due at about 141.7.
  if (clock_.nowMs() >= nextFrameMs()) {
    consumeFrame();
    // A real clock that fell behind (a long frame, a suspended process) skips the missed frames
    // instead of running them back to back.
    if (nextFrameMs() <= clock_.nowMs()) rebase(clock_.nowMs());
    tick();
  }
  // Read after the tick, so a new frame rate or timer set during it shortens or lengthens the
  // wait. Work already overdue gives 0.
  double wake = nextFrameMs();
  if (const auto due = timers_.nextDueMs()) wake = std::min(wake, *due);
  return std::max(0.0, wake - clock_.nowMs());
}

}  // namespace runtime::system

#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "runtime/animation/Tweener.h"
#include "runtime/system/Clock.h"
#include "runtime/system/Timers.h"

namespace runtime::system {

// The runtime's one thread of work. Each tick runs, in this order: input, due timers and the
// next-frame calls, the frame event to every dispatcher listening for it (on the stage or not),
// tweens, timelines (advance and frame scripts), the registered per-frame services, render.
// Between ticks, timers run at their own due times.
class FrameLoop {
 public:
  using Hook = std::function<void()>;
  using Service = std::function<void(double nowMs)>;
  using ServiceId = std::uint64_t;

  static constexpr double DEFAULT_FRAME_RATE = 24;

  explicit FrameLoop(Clock& clock);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop the running program's code reaches (timers, tweens, services): the last one made
  // current, until it is destroyed.
  static FrameLoop& current();
  static bool hasCurrent();
  void makeCurrent();

  Clock& clock() { return clock_; }
  Timers& timers() { return timers_; }
  animation::Tweener& tweener() { return tweener_; }

  // Frames per second; non-positive or non-finite rates are ignored. The next frame is due one
  // new interval after the last one.
  void setFrameRate(double framesPerSecond);
  double frameRate() const { return frameRate_; }
  std::uint64_t frameCount() const { return frameCount_; }
  double nextFrameMs() const { return frameTimeMs(framesSinceBase_ + 1); }

  // The phases the hosts and the display layer fill in; an empty hook is skipped.
  void setInput(Hook hook) { input_ = std::move(hook); }
  void setTimelines(Hook hook) { timelines_ = std::move(hook); }
  void setRender(Hook hook) { render_ = std::move(hook); }

  // Per-frame services run in the order they were added; one removed while services run is
  // not called after.
  ServiceId addService(Service service);
  bool removeService(ServiceId id);

  // Ends the program's work for good, at once (also in the middle of a frame): from then on a
  // frame only renders, and no input, timer, next-frame call, frame event, tween, timeline or
  // service of before runs; `then` runs `delayMs` later on the loop's timers.
  void halt(double delayMs, Hook then);
  bool halted() const { return halted_; }

  // One frame now, whatever the time.
  void tick();

  // Manual clock: run `frames` frames, each at its due time, with the timers due before it.
  void advanceFrames(std::uint64_t frames);
  // Manual clock: move the time on by `ms`, running every frame and timer that falls due.
  void advanceMs(double ms);

  // Real clock: run what is due now (timers, then a frame when its time has come) and return
  // how long the host may wait before the next work is due.
  double runDue();

 private:
  void runServices();
  void runHook(const Hook& hook);
  // Frame times are counted from a base rather than summed, so 30 frames at 60 per second end
  // at exactly 500 ms.
  double frameTimeMs(std::uint64_t frames) const;
  void rebase(double baseMs);
  void consumeFrame();

  Clock& clock_;
  Timers timers_;
  animation::Tweener tweener_;
  double frameRate_ = DEFAULT_FRAME_RATE;
  double frameBaseMs_;
  std::uint64_t framesSinceBase_ = 0;
  std::uint64_t frameCount_ = 0;
  Hook input_, timelines_, render_;
  std::map<ServiceId, Service> services_;
  ServiceId nextServiceId_ = 1;
  bool halted_ = false;
};

}  // namespace runtime::system

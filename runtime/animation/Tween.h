#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/animation/Easing.h"
#include "runtime/animation/TweenProperty.h"

namespace runtime::display {
class DisplayObject;
}

namespace runtime::animation {

// Moves properties of one target to their end values over a time, after an optional delay,
// then calls its completion. The target is held weakly: a tween of a freed object just ends.
class Tween {
 public:
  Tween(std::weak_ptr<const void> target, std::vector<TweenProperty> properties, double seconds,
        double createdMs);

  // Moves properties of a display object ("x", "y", "scaleX", "scaleY", "rotation", "alpha",
  // "width", "height") on the current frame loop, with the default easing, quadratic ease-out:
  //   Tween::to(curtain, 0.5, {{"y", -300}})->delay(0.75).onComplete(next);
  // Throws std::invalid_argument for another name.
  static std::shared_ptr<Tween> to(const std::shared_ptr<display::DisplayObject>& target,
                                   double seconds,
                                   const std::vector<std::pair<std::string, double>>& values);
  // The named property of a display object as a tween moves it (held weakly).
  static TweenProperty property(const std::shared_ptr<display::DisplayObject>& target,
                                const std::string& name, double to);

  // Settings, chained after creation; they take effect from the next step.
  Tween& delay(double seconds);
  Tween& ease(Easing::Function ease);
  Tween& onComplete(std::function<void()> call);

  // The target unset (an empty pointer) means a tween of free values that lives until it ends.
  // Moves the values to where they are at `nowMs`; false once the tween has ended (completed,
  // killed or its target gone). The completion runs after the last values are written.
  bool step(double nowMs);
  void kill() { ended_ = true; }
  bool isActive() const { return !ended_; }
  bool hasStarted() const { return started_; }
  // True when the next step at `nowMs` reads the start values.
  bool startsAt(double nowMs) const;
  bool sameTarget(const std::weak_ptr<const void>& other) const;
  const std::weak_ptr<const void>& target() const { return target_; }
  // Drops the named property (a newer tween of the target took it over); a tween left with
  // nothing to move ends without its completion.
  void release(const std::string& name);
  const std::vector<TweenProperty>& properties() const { return properties_; }

 private:
  bool targetGone() const;
  void start();

  std::weak_ptr<const void> target_;
  bool hasTarget_;
  std::vector<TweenProperty> properties_;
  std::vector<double> from_;
  double durationMs_;
  double createdMs_;
  double beginMs_;
  Easing::Function ease_ = Easing::quadOut;
  std::function<void()> onComplete_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace runtime::animation

/*
 * A tween waits out its delay, reads its start values on the first step after it, and then writes
 * interpolated values until its time is up. Times are absolute milliseconds on the clock that
 * step() is given. Tween::to builds the getters and setters and registers the tween with the
 * current Tweener, which drives step(). Once ended_ is set, by completion, kill(), release() or a
 * lost target, no further step writes anything.
 */
#include "runtime/animation/Tween.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/animation/Tweener.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/Guarded.h"

namespace runtime::animation {

// An expired pointer still differs in ownership from one that was never set, so hasTarget_ tells a
// freed target from no target.
Tween::Tween(std::weak_ptr<const void> target, std::vector<TweenProperty> properties,
             double seconds, double createdMs)
    : target_(std::move(target)),
      hasTarget_(target_.owner_before(std::weak_ptr<const void>{}) ||
                 std::weak_ptr<const void>{}.owner_before(target_)),
      properties_(std::move(properties)),
      durationMs_(std::max(0.0, seconds) * 1000),
      createdMs_(createdMs),
      beginMs_(createdMs) {}

TweenProperty Tween::property(const std::shared_ptr<display::DisplayObject>& target,
                              const std::string& name, double to) {
  if (!target || !target->property(name)) {
    throw std::invalid_argument("no tweenable property '" + name + "'");
  }
  std::weak_ptr<display::DisplayObject> weak = target;
  return {name,
          [weak, name] {
            const auto object = weak.lock();
            return object ? object->property(name).value_or(0) : 0.0;
          },
          [weak, name](double value) {
            if (const auto object = weak.lock()) object->setProperty(name, value);
          },
          to};
}

std::shared_ptr<Tween> Tween::to(const std::shared_ptr<display::DisplayObject>& target,
                                 double seconds,
                                 const std::vector<std::pair<std::string, double>>& values) {
  std::vector<TweenProperty> properties;
  // An unknown name throws here, before anything reaches the tweener.
  for (const auto& [name, value] : values) properties.push_back(property(target, name, value));
  Tweener& tweener = Tweener::current();
  return tweener.add(
      std::make_shared<Tween>(target, std::move(properties), seconds, tweener.nowMs()));
}

Tween& Tween::delay(double seconds) {
  // Counted from creation, not from this call, and a second call replaces the first: created at
  // 1000, delay(0.75) begins at 1750.
  beginMs_ = createdMs_ + std::max(0.0, seconds) * 1000;
  return *this;
}

Tween& Tween::ease(Easing::Function ease) {
  ease_ = ease ? std::move(ease) : Easing::quadOut;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> call) {
  onComplete_ = std::move(call);
  return *this;
}

bool Tween::startsAt(double nowMs) const { return !ended_ && !started_ && nowMs >= beginMs_; }

bool Tween::targetGone() const { return hasTarget_ && target_.expired(); }

bool Tween::sameTarget(const std::weak_ptr<const void>& other) const {
  // Compares ownership, which still works after the target is freed. Tweens without a target match
  // nothing, not even each other.
  return hasTarget_ && !target_.owner_before(other) && !other.owner_before(target_);
}

void Tween::start() {
  started_ = true;
  from_.clear();
  for (const TweenProperty& property : properties_) from_.push_back(property.get());
}

void Tween::release(const std::string& name) {
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    if (properties_[i].name != name) continue;
    properties_.erase(properties_.begin() + static_cast<std::ptrdiff_t>(i));
    // from_ runs parallel to properties_ but is filled only by start(), so both must lose the same
    // index.
    if (started_) from_.erase(from_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (properties_.empty()) ended_ = true;
}

bool Tween::step(double nowMs) {
  if (ended_) return false;
  if (targetGone()) {
    ended_ = true;
    return false;
  }
  if (nowMs < beginMs_) return true;
  if (!started_) start();
  // A zero duration jumps straight to the end instead of dividing by zero. With begin 1000,
  // duration 500 and now 1250, t is 0.5; quadOut makes that 0.75, so a move from 0 to 100 stands
  // at 75.
  const double t = durationMs_ <= 0 ? 1 : std::min(1.0, (nowMs - beginMs_) / durationMs_);
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    const TweenProperty& property = properties_[i];
    // The end value exactly, not one rounded through the easing.
    property.set(t >= 1 ? property.to : from_[i] + (property.to - from_[i]) * ease_(t));
  }
  if (t < 1) return true;
  // Set before the completion runs, so that the call already sees this tween as inactive.
  ended_ = true;
  if (onComplete_) events::runGuarded(onComplete_);
  return false;
}

}  // namespace runtime::animation

/*
 * Keeps shared ownership of the added tweens and advances them in the order they were added. Just
 * before a tween's first moving step, its properties are taken from tweens of the same target that
 * are already moving. Ended tweens are dropped after the pass.
 */
#include "runtime/animation/Tweener.h"

#include <algorithm>
#include <stdexcept>

namespace runtime::animation {

namespace {
Tweener* currentTweener = nullptr;
}

Tweener::Tweener(TimeSource now) : now_(std::move(now)) {}

Tweener::~Tweener() {
  // A tweener made current later stays current when an older one is destroyed.
  if (currentTweener == this) currentTweener = nullptr;
}

Tweener& Tweener::current() {
  if (!currentTweener) throw std::logic_error("no frame loop is running");
  return *currentTweener;
}

void Tweener::makeCurrent() { currentTweener = this; }

std::shared_ptr<Tween> Tweener::add(std::shared_ptr<Tween> tween) {
  tweens_.push_back(tween);
  return tween;
}

void Tweener::takeOver(const Tween& starting) {
  for (const auto& other : tweens_) {
    // A tween still in its delay keeps its properties; it takes them over itself when it starts.
    if (other.get() == &starting || !other->isActive() || !other->hasStarted() ||
        !other->sameTarget(starting.target())) {
      continue;
    }
    for (const TweenProperty& property : starting.properties()) other->release(property.name);
  }
}

void Tweener::step(double nowMs) {
  // Completions may add tweens; those start stepping next frame.
  const std::vector<std::shared_ptr<Tween>> running = tweens_;
  for (const auto& tween : running) {
    // Must come before the step, which marks the tween as started and makes startsAt() false.
    if (tween->startsAt(nowMs)) takeOver(*tween);
    tween->step(nowMs);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& tween) { return !tween->isActive(); });
}

void Tweener::killTweensOf(const std::weak_ptr<const void>& target) {
  for (const auto& tween : tweens_) {
    if (tween->sameTarget(target)) tween->kill();
  }
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& tween) { return !tween->isActive(); });
}

std::size_t Tweener::activeCount() const {
  // Tweens ended through kill() stay in the list until the next step, so the size alone would
  // count too many.
  return static_cast<std::size_t>(std::count_if(
      tweens_.begin(), tweens_.end(), [](const auto& tween) { return tween->isActive(); }));
}

}  // namespace runtime::animation

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/animation/Tween.h"

namespace runtime::animation {

// The running tweens, stepped once a frame at the frame's time. A tween that starts takes over
// the same properties of the same target from older tweens, so two moves never fight.
class Tweener {
 public:
  using TimeSource = std::function<double()>;

  // `now` reads the time new tweens count their delay from: the frame loop's clock.
  explicit Tweener(TimeSource now);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // The tweener Tween::to adds to: the one of the frame loop made current last, until that
  // tweener is destroyed.
  static Tweener& current();
  void makeCurrent();

  double nowMs() const { return now_(); }
  std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
  void step(double nowMs);
  // Ends every tween of the target without its completion.
  void killTweensOf(const std::weak_ptr<const void>& target);
  std::size_t activeCount() const;

 private:
  void takeOver(const Tween& starting);

  TimeSource now_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace runtime::animation

#pragma once

#include <memory>
#include <vector>

#include "runtime/system/Tween.h"

namespace runtime::system {

// The running tweens, stepped once a frame at the frame's time. A tween that starts takes over
// the same properties of the same target from older tweens, so two moves never fight.
class Tweener {
 public:
  std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
  void step(double nowMs);
  // Ends every tween of the target without its completion.
  void killTweensOf(const std::weak_ptr<const void>& target);
  std::size_t activeCount() const;

 private:
  void takeOver(const Tween& starting);

  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace runtime::system

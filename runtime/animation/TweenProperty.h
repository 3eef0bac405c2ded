#pragma once

#include <functional>
#include <string>

namespace runtime::animation {

// One value a tween moves: read once when the tween starts, written every frame after.
struct TweenProperty {
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
  double to = 0;
};

}  // namespace runtime::animation

#pragma once

#include <functional>

namespace runtime::animation {

// Easing curves: progress in [0, 1] of the time to progress of the value (0 at 0, 1 at 1).
class Easing {
 public:
  using Function = std::function<double(double)>;

  static double linear(double t) { return t; }
  static double quadOut(double t) { return t * (2 - t); }
};

}  // namespace runtime::animation

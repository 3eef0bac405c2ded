#pragma once

#include <functional>

namespace runtime::animation {

// Easing curves: progress in [0, 1] of the time to progress of the value (0 at 0, 1 at 1).
class Easing {
 public:
  using Function = std::function<double(double)>;

  static double linear(double t) { return t; }
  static double quadIn(double t) { return t * t; }
  static double quadOut(double t) { return t * (2 - t); }
  static double quadInOut(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
  static double cubicOut(double t) {
    const double u = t - 1;
    return u * u * u + 1;
  }
};

}  // namespace runtime::animation

#pragma once

#include <chrono>
#include <optional>

namespace runtime::system {

// Milliseconds since the clock was made. A real clock follows the system's steady clock; a
// manual clock stands still until it is told to move, so runs driven by it repeat exactly.
class Clock {
 public:
  enum class Kind { REAL, MANUAL };

  explicit Clock(Kind kind);

  Kind kind() const { return kind_; }
  bool isManual() const { return kind_ == Kind::MANUAL; }
  double nowMs() const;

  // A held clock stands still (a real one while the app is suspended) and goes on from where
  // it stood when released: no time passes for the program in between.
  void hold();
  void release();
  bool isHeld() const { return held_.has_value(); }

  // Manual clocks only: time never runs backwards, so a target before now is an error.
  void advanceMs(double ms);
  void advanceTo(double ms);

 private:
  Kind kind_;
  std::chrono::steady_clock::time_point start_;
  double manualMs_ = 0;
  // The time the clock stands at while held.
  std::optional<double> held_;
  // Real time spent held, left out of nowMs().
  double heldMs_ = 0;
};

}  // namespace runtime::system

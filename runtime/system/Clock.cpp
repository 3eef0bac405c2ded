/*
 * Works out the time on demand: a manual clock returns its stored value, a held one the moment it
 * was held at, and a real one the steady time since construction less the time spent held.
 */
#include "runtime/system/Clock.h"

#include <stdexcept>

namespace runtime::system {

Clock::Clock(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}

double Clock::nowMs() const {
  if (isManual()) return manualMs_;
  if (held_) return *held_;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
             .count() -
         heldMs_;
}

void Clock::hold() {
  if (!held_) held_ = nowMs();
}

void Clock::release() {
  if (!held_) return;
  const double at = *held_;
  held_.reset();
  // held_ must be empty by now, or nowMs() would return the held time and add nothing. Held at 100
  // and released 50 ms later, it adds 50, so time resumes at 100.
  if (!isManual()) heldMs_ += nowMs() - at;
}

void Clock::advanceMs(double ms) { advanceTo(manualMs_ + ms); }

void Clock::advanceTo(double ms) {
  if (!isManual()) throw std::logic_error("a real clock cannot be advanced");
  if (held_) throw std::logic_error("a held clock cannot be advanced");
  // Negated so that NaN is refused too.
  if (!(ms >= manualMs_)) throw std::invalid_argument("a clock cannot run backwards");
  manualMs_ = ms;
}

}  // namespace runtime::system

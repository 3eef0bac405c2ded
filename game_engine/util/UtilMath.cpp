/*
 * Turns angles in degrees towards a target, eases values over time and draws random numbers.
 * incrementAngleToTarget steps towards the equivalent angle that findBetterAngleTarget picks. The
 * random functions here draw from one engine, seeded on first use.
 */
#include <cmath>
#include <numbers>
#include <random>
#include <unordered_set>

#include "game_engine/util/Util.h"

// The toolbox's numbers: angles, easing and random draws.
namespace game_engine::util {

namespace {

std::mt19937_64& randomEngine() {
  static std::mt19937_64 engine(std::random_device{}());
  return engine;
}

}  // namespace

int Util::sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double Util::clamp(double x, double low, double high) { return std::min(std::max(x, low), high); }

double Util::findBetterAngleTarget(double current, double target) {
  // fmod keeps the sign of its left operand.
  double better = std::fmod(target, 360) + current - std::fmod(current, 360);
  // From 350 to a target of 10, better starts as 10; that is 340 back, so it becomes 370, a turn
  // of 20 forward.
  if (better - current > 180) {
    better -= 360;
  } else if (current - better > 180) {
    better += 360;
  }
  return better;
}

double Util::incrementAngleToTarget(double current, double target, double step) {
  const double better = findBetterAngleTarget(current, target);
  // The min and max stop the step at the target: 350 with a step of 30 towards 370 gives 370. The
  // result isn't wrapped to 360.
  return current < better ? std::min(current + step, better) : std::max(current - step, better);
}

// The easing functions start at b when t is 0 and reach b + c when t equals d, which must not be
// 0.
double Util::linearEase(double t, double b, double c, double d) { return b + c * t / d; }

double Util::sinEaseIn(double t, double b, double c, double d) {
  return -c * std::cos(t / d * std::numbers::pi / 2) + c + b;
}

double Util::sinEaseOut(double t, double b, double c, double d) {
  return c * std::sin(t / d * std::numbers::pi / 2) + b;
}

double Util::sinEaseInOut(double t, double b, double c, double d) {
  return -c / 2 * (std::cos(std::numbers::pi * t / d) - 1) + b;
}

double Util::randomRange(double a, double b) {
  return a + (b - a) * std::uniform_real_distribution<double>(0, 1)(randomEngine());
}

std::int64_t Util::randomRangeInt(std::int64_t a, std::int64_t b) {
  // Adding 1 gives b the same share as the others: 1 to 6 draws from 1 up to 7 and rounds down.
  const auto drawn = static_cast<std::int64_t>(
      std::floor(randomRange(static_cast<double>(a), static_cast<double>(b) + 1)));
  // Rounding of very wide ranges could reach b + 1.
  return std::min(drawn, b);
}

std::size_t Util::randomIndex(std::size_t size) {
  // The size must be at least 1, since 0 - 1 wraps around to the largest value.
  return std::uniform_int_distribution<std::size_t>(0, size - 1)(randomEngine());
}

std::optional<std::vector<std::int64_t>> Util::getNDistinctRandomFromIntRange(std::int64_t low,
                                                                              std::int64_t high,
                                                                              std::size_t n) {
  if (high < low) {
    if (n == 0) return std::vector<std::int64_t>();
    return std::nullopt;
  }
  // Unsigned subtraction can't overflow for wide ranges. The span is one less than the count: 1 to
  // 10 gives 9, which still allows n = 10.
  const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (n > 0 && span < n - 1) return std::nullopt;
  std::vector<std::int64_t> drawn;
  if (span <= 2 * static_cast<std::uint64_t>(n)) {
    // A small range: draw from the integers left.
    std::vector<std::int64_t> left = getRangeInt(low, high);
    while (drawn.size() < n) drawn.push_back(*popRandomFromArray(left));
    return drawn;
  }
  // A wide range: a draw that repeats is drawn again, which keeps each uniform over those left.
  std::unordered_set<std::int64_t> seen;
  while (drawn.size() < n) {
    const std::int64_t value = randomRangeInt(low, high);
    if (seen.insert(value).second) drawn.push_back(value);
  }
  return drawn;
}

}  // namespace game_engine::util

/*
 * Computes lengths, rescaling, interpolation and polar conversion for Point.
 */
#include "runtime/geom/Point.h"

#include <cmath>

namespace runtime::geom {

double Point::length() const { return std::hypot(x, y); }

void Point::normalize(double thickness) {
  double l = length();
  if (l == 0) return;
  // Thickness 10 turns (3, 4), of length 5, into (6, 8).
  x = x / l * thickness;
  y = y / l * thickness;
}

double Point::distance(const Point& a, const Point& b) { return a.subtract(b).length(); }

// f is not clamped, so values outside 0 to 1 extrapolate beyond b or a.
Point Point::interpolate(const Point& a, const Point& b, double f) {
  return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

Point Point::polar(double length, double angleRadians) {
  return {length * std::cos(angleRadians), length * std::sin(angleRadians)};
}

}  // namespace runtime::geom

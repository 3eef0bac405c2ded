#pragma once

namespace runtime::geom {

// A position or a vector in a 2D coordinate space.
struct Point {
  double x = 0;
  double y = 0;

  double length() const;
  Point add(const Point& p) const { return {x + p.x, y + p.y}; }
  Point subtract(const Point& p) const { return {x - p.x, y - p.y}; }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  // Scales the vector to the given length; the zero vector stays zero.
  void normalize(double thickness);

  static double distance(const Point& a, const Point& b);
  // The point at fraction f of the way from b to a (f = 1 gives a).
  static Point interpolate(const Point& a, const Point& b, double f);
  static Point polar(double length, double angleRadians);

  bool operator==(const Point&) const = default;
};

}  // namespace runtime::geom

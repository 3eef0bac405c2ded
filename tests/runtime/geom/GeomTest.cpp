/*
 * Checks points, rectangles and matrices against hand-computed values. Results that pass through
 * trigonometry or division are compared within a small tolerance, while whole-number results are
 * compared exactly. The matrix tests build on each other's convention: operations append, so the
 * one called first reaches the point first, and a combined box must equal the same steps done
 * singly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

namespace runtime::geom {
namespace {

void expectNear(const Point& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(Point, VectorOperations) {
  Point p{3, 4};
  EXPECT_DOUBLE_EQ(p.length(), 5);
  p.normalize(10);
  expectNear(p, 6, 8);
  // A zero vector has no direction, so normalize must leave it at zero; dividing by its length
  // would give NaN.
  Point zero;
  zero.normalize(1);
  EXPECT_EQ(zero, Point{});
  EXPECT_DOUBLE_EQ(Point::distance({0, 0}, {3, 4}), 5);
  // The weight belongs to the first point: 0.25 * 10 + 0.75 * 0 = 2.5.
  expectNear(Point::interpolate({10, 10}, {0, 0}, 0.25), 2.5, 2.5);
  expectNear(Point::polar(2, std::numbers::pi / 2), 0, 2);
}

TEST(Rectangle, ContainmentIsHalfOpen) {
  Rectangle r{0, 0, 10, 10};
  EXPECT_TRUE(r.contains(0, 0));
  EXPECT_TRUE(r.contains(9.99, 9.99));
  EXPECT_FALSE(r.contains(10, 5));
  EXPECT_FALSE(r.contains(-0.01, 5));
  // Here 2 + 8 = 10 meets the far edge, which still counts as inside; a width of 9 reaches 11.
  EXPECT_TRUE(r.containsRect({2, 2, 8, 8}));
  EXPECT_FALSE(r.containsRect({2, 2, 9, 8}));
}

TEST(Rectangle, IntersectionAndUnion) {
  Rectangle a{0, 0, 10, 10}, b{5, 5, 10, 10}, far{20, 20, 1, 1};
  EXPECT_EQ(a.intersection(b), (Rectangle{5, 5, 5, 5}));
  EXPECT_TRUE(a.intersects(b));
  EXPECT_TRUE(a.intersection(far).isEmpty());
  EXPECT_FALSE(a.intersects({10, 0, 5, 5}));  // touching edges do not overlap
  EXPECT_EQ(a.unionWith(b), (Rectangle{0, 0, 15, 15}));
  EXPECT_EQ(a.unionWith(Rectangle{}), a);
  // Treating the empty rectangle as a real point at the origin would stretch this result to {0, 0,
  // 15, 15}.
  EXPECT_EQ(Rectangle{}.unionWith(b), b);
  Rectangle c = a;
  c.inflate(1, 2);
  EXPECT_EQ(c, (Rectangle{-1, -2, 12, 14}));
}

TEST(Matrix, ConcatAppliesThisFirst) {
  Matrix m;
  m.scale(2, 2);
  m.translate(10, 0);
  // Scaling first gives 1 * 2 + 10 = 12; translating first would give 22.
  expectNear(m.transformPoint({1, 1}), 12, 2);

  Matrix r;
  r.rotate(std::numbers::pi / 2);
  expectNear(r.transformPoint({1, 0}), 0, 1);
  Matrix both = m * r;  // scale, translate, then rotate
  expectNear(both.transformPoint({1, 1}), -2, 12);
  expectNear(both.deltaTransformPoint({1, 0}), 0, 2);
}

TEST(Matrix, CreateBoxMatchesScaleRotateTranslate) {
  Matrix box;
  box.createBox(2, 3, 0.5, 7, -4);
  Matrix steps;
  steps.scale(2, 3);
  steps.rotate(0.5);
  steps.translate(7, -4);
  for (double Matrix::*f :
       {&Matrix::a, &Matrix::b, &Matrix::c, &Matrix::d, &Matrix::tx, &Matrix::ty})
    EXPECT_NEAR(box.*f, steps.*f, 1e-12);
}

TEST(Matrix, InvertRoundTripsAndRejectsSingular) {
  Matrix m;
  m.createBox(2, 0.5, 1.2, 30, 40);
  Matrix inv = m.inverted();
  expectNear(inv.transformPoint(m.transformPoint({3, -7})), 3, -7);
  // The determinant is 1 * 4 - 2 * 2 = 0, so invert returns false and clears all six fields, the
  // translation included.
  Matrix singular{1, 2, 2, 4, 5, 6};
  EXPECT_FALSE(singular.invert());
  EXPECT_EQ(singular, (Matrix{0, 0, 0, 0, 0, 0}));
}

TEST(Matrix, TransformRectGivesAxisAlignedBounds) {
  Matrix m;
  m.rotate(std::numbers::pi / 4);
  Rectangle r = m.transformRect({0, 0, 2, 2});
  EXPECT_NEAR(r.x, -std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.width, 2 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.height, 2 * std::sqrt(2.0), 1e-9);
}

}  // namespace
}  // namespace runtime::geom

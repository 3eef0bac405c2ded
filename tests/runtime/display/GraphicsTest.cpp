/*
 * Draws with the vector commands of a shape, paints the result into a small cairo surface and
 * checks single pixels. Sample points are chosen well inside or outside an outline, so that
 * smoothing at the edges does not affect them. The last test needs no surface: it follows the
 * content version, the counter that tells caches when a drawing has changed.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"

namespace runtime::display {
namespace {

// Paints a shape into a 100x100 surface and reads pixels back as 0xAARRGGBB.
struct Canvas {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  ~Canvas() { cairo_surface_destroy(surface); }
  void paint(const Shape& shape) {
    cairo_t* cr = cairo_create(surface);
    shape.paintContent(cr);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
  }
  std::uint32_t at(int x, int y) const {
    auto* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes and may exceed 400, so rows are found through it and not through the
    // width. Pixels are premultiplied.
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  }
};

TEST(Graphics, FillsAreEvenOddAndColoured) {
  Shape shape;
  shape.graphics().beginFill(0x00FF00);
  shape.graphics().drawRect(10, 10, 80, 80);
  // Both rectangles belong to one fill, so the centre is covered twice and even-odd leaves it
  // empty.
  shape.graphics().drawRect(30, 30, 40, 40);  // a hole
  shape.graphics().endFill();
  Canvas canvas;
  canvas.paint(shape);
  EXPECT_EQ(canvas.at(15, 15), 0xFF00FF00u);
  EXPECT_EQ(canvas.at(50, 50), 0u);
  EXPECT_EQ(canvas.at(5, 5), 0u);
}

TEST(Graphics, HalfAlphaFillIsPremultiplied) {
  Shape shape;
  shape.graphics().beginFill(0xFF0000, 0.5);
  shape.graphics().drawCircle(50, 50, 20);
  Canvas canvas;
  canvas.paint(shape);  // an open fill is closed and painted at the end
  const std::uint32_t centre = canvas.at(50, 50);
  EXPECT_NEAR(static_cast<int>(centre >> 24), 128, 1);
  // Red is stored multiplied by alpha: 255 * 0.5 is about 128. Without premultiplying it would
  // read 255.
  EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 128, 1);
  EXPECT_EQ(canvas.at(50, 25), 0u);
}

TEST(Graphics, LinesStrokeWhatIsDrawnWhileTheStyleIsSet) {
  Shape shape;
  auto& g = shape.graphics();
  g.lineStyle(4, 0x0000FF);
  g.moveTo(10, 20);
  g.lineTo(90, 20);
  g.lineStyle(0);  // off: the next segment is invisible, but the pen moves on
  g.lineTo(90, 80);
  g.lineStyle(2, 0xFF0000);
  g.lineTo(10, 80);
  Canvas canvas;
  canvas.paint(shape);
  EXPECT_EQ(canvas.at(50, 20), 0xFF0000FFu);
  EXPECT_EQ(canvas.at(90, 50), 0u);
  // Checks alpha and red alone and ignores the lower two channels.
  EXPECT_EQ(canvas.at(50, 80) & 0xFFFF0000u, 0xFFFF0000u);
}

TEST(Graphics, RoundRectLeavesCornersAndCurvesBend) {
  Shape shape;
  auto& g = shape.graphics();
  g.beginFill(0x000000);
  // The last two arguments are the full width and height of the corner ellipse, so the corner
  // radius is 20.
  g.drawRoundRect(10, 10, 80, 40, 40, 40);
  g.endFill();
  g.beginFill(0x000000);
  g.moveTo(10, 90);
  g.curveTo(50, 50, 90, 90);  // bows up towards the control point
  g.endFill();
  Canvas canvas;
  canvas.paint(shape);
  EXPECT_EQ(canvas.at(11, 11), 0u);
  EXPECT_EQ(canvas.at(50, 30) >> 24, 0xFFu);
  EXPECT_EQ(canvas.at(50, 80) >> 24, 0xFFu);
  // The curve peaks halfway at y = 0.25 * 90 + 0.5 * 50 + 0.25 * 90 = 70. So 80 is filled and 65
  // lies above it, although the control point is at 50.
  EXPECT_EQ(canvas.at(50, 65), 0u);
}

TEST(Graphics, ChangesBumpTheContentVersion) {
  auto shape = std::make_shared<Shape>();
  const auto before = shape->contentVersion();
  shape->graphics().beginFill(0);
  EXPECT_GT(shape->contentVersion(), before);
  const auto drawn = shape->contentVersion();
  Shape empty;
  empty.graphics().clear();  // nothing to clear: no change
  EXPECT_EQ(empty.contentVersion(), 0u);
  shape->graphics().clear();
  EXPECT_GT(shape->contentVersion(), drawn);
  EXPECT_TRUE(shape->graphics().empty());
}

}  // namespace
}  // namespace runtime::display

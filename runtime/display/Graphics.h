#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/geom/Rectangle.h"

namespace runtime::display {

class DisplayObject;

// Vector drawing of a Shape or Sprite, recorded as commands and replayed into
// cairo. A fill runs from beginFill to endFill (or the next beginFill) and is
// filled even-odd, closed; lines stroke the path drawn while a line style is
// set. Colours are 0xRRGGBB with a separate alpha. Drawing starts at (0, 0).
class Graphics {
 public:
  explicit Graphics(DisplayObject& owner) : owner_(owner) {}
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  void beginFill(std::uint32_t color, double alpha = 1);
  void endFill();
  // A thickness of zero or less, or NaN, switches lines off.
  void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double width, double height);
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight);
  void drawCircle(double x, double y, double radius);
  void clear();

  bool empty() const { return commands_.empty(); }
  void paint(cairo_t* cr) const;
  // The drawing's geometry, every fill and line opaque whatever its alpha: an invisible fill
  // still covers its area, for bounds and hit tests.
  void paintGeometry(cairo_t* cr) const;
  // The extent of the geometry, lines included; none when nothing is drawn.
  std::optional<geom::Rectangle> bounds() const;

 private:
  enum class Op { BEGIN_FILL, END_FILL, LINE_STYLE, MOVE, LINE, CURVE, RECT, ROUND_RECT, ELLIPSE };
  struct Command {
    Op op;
    double v[6];
    std::uint32_t color;
  };

  void add(Op op, std::initializer_list<double> values, std::uint32_t color = 0);
  void replay(cairo_t* cr, bool opaque) const;

  DisplayObject& owner_;
  std::vector<Command> commands_;
  mutable std::optional<std::optional<geom::Rectangle>> bounds_;
};

}  // namespace runtime::display

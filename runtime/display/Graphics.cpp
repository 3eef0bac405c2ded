/*
 * Records vector drawing calls as commands and replays them into cairo when the drawing is painted
 * or measured. The replay gathers path pieces and paints them together at a flush, using the fill
 * and line in effect at that moment. paint() keeps the given alphas, while paintGeometry() makes
 * everything opaque, and bounds() measures that opaque version. Recording a command drops the
 * measured bounds and tells the owning display object that its content changed.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/display/DisplayObject.h"

namespace runtime::display {

namespace {

// The colour is 0xRRGGBB: 0xFF8000 gives red 1, green 128/255 and blue 0.
void setColor(cairo_t* cr, std::uint32_t color, double alpha) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                        (color & 0xFF) / 255.0, std::clamp(alpha, 0.0, 1.0));
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  // The scale turns the unit circle into the ellipse. It is undone before anything is stroked, so
  // the line width stays even all round; cairo keeps the path through the restore.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // Without a new subpath cairo would join the arc to the pen with a straight line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Replays the commands; fills and strokes go to cr as they would be painted.
struct Replay {
  Replay(cairo_t* cr, bool opaque) : cr(cr), opaque(opaque) {}

  cairo_t* cr;
  // Every fill and line at full alpha: what the drawing covers, seen or not.
  bool opaque;
  std::optional<std::pair<std::uint32_t, double>> fill;
  std::optional<std::tuple<double, std::uint32_t, double>> line;
  // Set once something drawable is on the path; a bare move leaves it false.
  bool hasPath = false;

  void flush() {
    if (hasPath) {
      if (fill) {
        setColor(cr, fill->first, opaque ? 1 : fill->second);
        cairo_fill_preserve(cr);
      }
      if (line) {
        auto [thickness, color, alpha] = *line;
        setColor(cr, color, opaque ? 1 : alpha);
        cairo_set_line_width(cr, thickness);
        cairo_stroke_preserve(cr);
      }
    }
    // The pen stays where it was, so a line after a style change continues.
    double x = 0, y = 0;
    const bool pen = cairo_has_current_point(cr);
    if (pen) cairo_get_current_point(cr, &x, &y);
    cairo_new_path(cr);
    if (pen) cairo_move_to(cr, x, y);
    hasPath = false;
  }
  // A line or curve with no move before it starts at 0, 0.
  void ensurePoint() {
    if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
  }
};

}  // namespace

void Graphics::add(Op op, std::initializer_list<double> values, std::uint32_t color) {
  Command command{op, {}, color};
  std::copy(values.begin(), values.end(), command.v);
  commands_.push_back(command);
  bounds_.reset();
  owner_.invalidateContent();
}

void Graphics::beginFill(std::uint32_t color, double alpha) { add(Op::BEGIN_FILL, {alpha}, color); }
void Graphics::endFill() { add(Op::END_FILL, {}); }

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
  add(Op::LINE_STYLE, {thickness, alpha}, color);
}

void Graphics::moveTo(double x, double y) { add(Op::MOVE, {x, y}); }
void Graphics::lineTo(double x, double y) { add(Op::LINE, {x, y}); }

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
  add(Op::CURVE, {cx, cy, ax, ay});
}

void Graphics::drawRect(double x, double y, double width, double height) {
  add(Op::RECT, {x, y, width, height});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  add(Op::ROUND_RECT, {x, y, width, height, ellipseWidth,
                       std::isnan(ellipseHeight) ? ellipseWidth : ellipseHeight});
}

void Graphics::drawCircle(double x, double y, double radius) {
  add(Op::ELLIPSE, {x, y, radius, radius});
}

void Graphics::clear() {
  // Clearing an empty drawing changes nothing, so the owner's content is not invalidated.
  if (commands_.empty()) return;
  commands_.clear();
  bounds_.reset();
  owner_.invalidateContent();
}

void Graphics::paint(cairo_t* cr) const { replay(cr, false); }

void Graphics::paintGeometry(cairo_t* cr) const { replay(cr, true); }

void Graphics::replay(cairo_t* cr, bool opaque) const {
  cairo_save(cr);
  cairo_new_path(cr);
  // Overlapping shapes on one path cut each other out: a circle drawn inside a rectangle in the
  // same fill leaves a hole.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Replay r(cr, opaque);
  for (const auto& c : commands_) {
    const double* v = c.v;
    switch (c.op) {
      case Op::BEGIN_FILL:
        r.flush();
        r.fill = {c.color, v[0]};
        break;
      case Op::END_FILL:
        r.flush();
        r.fill.reset();
        break;
      case Op::LINE_STYLE:
        // A new style applies to what is drawn from here on, within the same fill.
        if (r.hasPath && !r.fill) r.flush();
        // A thickness of zero, below zero or NaN turns the line off.
        if (v[0] > 0)
          r.line = {{v[0], c.color, v[1]}};
        else
          r.line.reset();
        break;
      case Op::MOVE:
        cairo_move_to(cr, v[0], v[1]);
        break;
      case Op::LINE:
        r.ensurePoint();
        cairo_line_to(cr, v[0], v[1]);
        r.hasPath = true;
        break;
      case Op::CURVE: {
        r.ensurePoint();
        double x0, y0;
        // From 0, 0 with control 30, 0 and end 30, 30, the cubic controls come out at 20, 0 and
        // 30, 10.
        cairo_get_current_point(cr, &x0, &y0);
        // The quadratic as a cubic: controls 2/3 of the way towards the control point.
        cairo_curve_to(cr, x0 + 2.0 / 3 * (v[0] - x0), y0 + 2.0 / 3 * (v[1] - y0),
                       v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
        r.hasPath = true;
        break;
      }
      case Op::RECT:
        cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
        r.hasPath = true;
        break;
      case Op::ROUND_RECT: {
        // The corner sizes are full widths and heights, so they are halved, then limited to half
        // the side. A 100 by 20 box with 30 by 30 corners gets radii 15 and 10.
        double rx = std::min(std::abs(v[4]) / 2, std::abs(v[2]) / 2);
        double ry = std::min(std::abs(v[5]) / 2, std::abs(v[3]) / 2);
        if (rx <= 0 || ry <= 0) {
          cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
        } else {
          const double x = v[0], y = v[1], w = v[2], h = v[3], pi = std::numbers::pi;
          cairo_new_sub_path(cr);
          auto corner = [&](double cx, double cy, double from) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, from, from + pi / 2);
            cairo_restore(cr);
          };
          // Clockwise from the top right; cairo joins consecutive arcs with the straight sides,
          // and closing the path adds the top one.
          corner(x + w - rx, y + ry, -pi / 2);
          corner(x + w - rx, y + h - ry, 0);
          corner(x + rx, y + h - ry, pi / 2);
          corner(x + rx, y + ry, pi);
          cairo_close_path(cr);
        }
        r.hasPath = true;
        break;
      }
      case Op::ELLIPSE:
        ellipsePath(cr, v[0], v[1], v[2], v[3]);
        r.hasPath = true;
        break;
    }
  }
  // A shape whose fill was never ended is still painted here.
  r.flush();
  cairo_restore(cr);
}

std::optional<geom::Rectangle> Graphics::bounds() const {
  if (bounds_) return *bounds_;
  std::optional<geom::Rectangle> result;
  if (!commands_.empty()) {
    // The recording surface is unbounded, so cairo reports the extent of all the ink, line
    // thickness included. Opaque paint makes shapes of alpha 0 count as well.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    paintGeometry(cr);
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    cairo_surface_destroy(recording);
    // Commands that leave no ink, such as moves alone, give no rectangle.
    if (w > 0 && h > 0) result = geom::Rectangle{x, y, w, h};
  }
  bounds_ = result;
  return result;
}

}  // namespace runtime::display

#include "runtime/extensions/AdNetworkArt.h"

#include <cmath>
#include <numbers>

#include "runtime/render/TextLayout.h"

namespace runtime::extensions {

namespace {

void rgb(cairo_t* cr, std::uint32_t color, double alpha = 1) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0,
                        (color & 0xff) / 255.0, alpha);
}

}  // namespace

void AdNetworkArt::roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  const double r = std::min(radius, std::min(w, h) / 2);
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void AdNetworkArt::card(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, radius);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(x, y, x + w, y + h);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 1.0, 0.89, 0.94);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.88, 0.84, 1.0);
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gradient);
  cairo_set_line_width(cr, 2);
  rgb(cr, 0xc58fd8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void AdNetworkArt::star(cairo_t* cr, double cx, double cy, double radius) {
  cairo_save(cr);
  const double pi = std::numbers::pi;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? radius : radius * 0.48;
    const double a = -pi / 2 + i * pi / 5;
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
  rgb(cr, 0xffd84d);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, radius * 0.08));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  rgb(cr, 0xe8a317);
  cairo_stroke(cr);
  // Eyes and a smile.
  rgb(cr, 0x5b3a1a);
  cairo_arc(cr, cx - radius * 0.16, cy - radius * 0.02, radius * 0.06, 0, 2 * pi);
  cairo_fill(cr);
  cairo_arc(cr, cx + radius * 0.16, cy - radius * 0.02, radius * 0.06, 0, 2 * pi);
  cairo_fill(cr);
  cairo_set_line_width(cr, std::max(1.0, radius * 0.05));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, cx, cy + radius * 0.08, radius * 0.16, 0.15 * pi, 0.85 * pi);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void AdNetworkArt::text(cairo_t* cr, const std::string& utf8, double x, double y, double width,
                        double size, std::uint32_t color, bool bold, bool centred) {
  render::TextLayout layout;
  render::TextLayout::Style style;
  style.size = size;
  style.color = color;
  style.bold = bold;
  style.align = centred ? render::TextLayout::Align::CENTER : render::TextLayout::Align::LEFT;
  layout.setStyle(style);
  layout.setWrapWidth(width);
  layout.setText(utf8);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  layout.draw(cr);
  cairo_restore(cr);
}

void AdNetworkArt::badge(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  roundedRect(cr, x, y, 26, 14, 4);
  rgb(cr, 0xf2b01e);
  cairo_fill(cr);
  text(cr, "Ad", x, y, 26, 10, 0xffffff, true, true);
  cairo_restore(cr);
}

void AdNetworkArt::closeButton(cairo_t* cr, double cx, double cy, double radius) {
  cairo_save(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
  rgb(cr, 0x8e44ad);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  rgb(cr, 0xffffff);
  cairo_stroke(cr);
  const double d = radius * 0.42;
  cairo_set_line_width(cr, radius * 0.22);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx - d, cy - d);
  cairo_line_to(cr, cx + d, cy + d);
  cairo_move_to(cr, cx + d, cy - d);
  cairo_line_to(cr, cx - d, cy + d);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace runtime::extensions

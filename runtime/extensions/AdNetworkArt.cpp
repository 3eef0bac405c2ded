/*
 * Draws the shared pieces of an ad onto a cairo context the caller supplies: card, star, wrapped
 * text and badge. The card and the badge both lay their outline with the rounded-rectangle helper,
 * and the badge adds its label with the text helper. No state is kept between calls; those that
 * set colours or line styles do so between a save and a restore, so the caller's settings come
 * back. The rounded-rectangle helper only leaves a path behind, for the caller to fill, stroke or
 * clip.
 */
#include "runtime/extensions/AdNetworkArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/render/TextLayout.h"

namespace runtime::extensions {

namespace {

void rgb(cairo_t* cr, std::uint32_t color, double alpha = 1) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0,
                        (color & 0xff) / 255.0, alpha);
}

// Weighs red, green and blue after undoing the sRGB curve, so black gives 0 and white gives 1.
double luminance(std::uint32_t color) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = ((color >> (16 - 8 * i)) & 0xff) / 255.0;
    // The shift is 16, 8 and 0 for i = 0, 1 and 2, which picks red, green and blue in the order of
    // the weights.
    sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

}  // namespace

std::uint32_t AdNetworkArt::accent(const std::string& network) {
  return network == "Baidu" ? 0xC62828 : 0x1558B0;
}

// Order does not matter, as the lighter colour always goes on top. White against black gives (1 +
// 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
double AdNetworkArt::contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void AdNetworkArt::roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Half the shorter side is the most a corner can take before the arcs overlap: a radius of 20 on
  // a box 30 high becomes 15.
  const double r = std::min(radius, std::min(w, h) / 2);
  const double pi = std::numbers::pi;
  // Starts apart from any current point, or the first arc would be joined to it by a stray line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void AdNetworkArt::card(cairo_t* cr, double x, double y, double w, double h, double radius,
                        std::uint32_t accent, double band) {
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, radius);
  rgb(cr, PAPER);
  cairo_fill_preserve(cr);
  cairo_clip_preserve(cr);
  // Clipping kept the card's outline as the path. Unless it is dropped here, the band's rectangle
  // would join it and the accent would fill the whole card.
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, band);
  rgb(cr, accent);
  cairo_fill(cr);
  cairo_reset_clip(cr);
  // A stroke lies half on each side of its path, so the path is inset by half the width: at 4
  // pixels it runs 2 inside the edge and the frame stays within w by h.
  roundedRect(cr, x + FRAME_WIDTH / 2, y + FRAME_WIDTH / 2, w - FRAME_WIDTH, h - FRAME_WIDTH,
              std::max(0.0, radius - FRAME_WIDTH / 2));
  cairo_set_line_width(cr, FRAME_WIDTH);
  rgb(cr, FRAME);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void AdNetworkArt::star(cairo_t* cr, double cx, double cy, double radius) {
  cairo_save(cr);
  const double pi = std::numbers::pi;
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart from the top: even ones are the tips, odd ones the notches at
    // 0.48 of the radius.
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
  cairo_set_line_width(cr, std::max(1.5, radius * 0.08));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  rgb(cr, FRAME);
  cairo_stroke(cr);
  // Eyes and a smile.
  rgb(cr, FRAME);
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
  roundedRect(cr, x, y, BADGE_WIDTH, BADGE_HEIGHT, 5);
  rgb(cr, BADGE_FILL);
  cairo_fill(cr);
  // Centres one line, taken as 1.2 times the label size: (22 - 16.8) / 2 puts it 2.6 below the
  // badge's top.
  text(cr, "Ad", x, y + (BADGE_HEIGHT - LABEL_SIZE * 1.2) / 2, BADGE_WIDTH, LABEL_SIZE, BADGE_INK,
       true, true);
  cairo_restore(cr);
}

}  // namespace runtime::extensions

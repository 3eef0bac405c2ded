#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace runtime::extensions {

// The drawing shared by the simulated networks' banners and full-screen ads.
class AdNetworkArt {
 public:
  AdNetworkArt() = delete;

  // A rounded card with a soft pink-to-lilac gradient and a white rim.
  static void card(cairo_t* cr, double x, double y, double w, double h, double radius);
  // A smiling yellow star centred at (cx, cy).
  static void star(cairo_t* cr, double cx, double cy, double radius);
  // Text from (x, y) wrapped to width; centred when asked.
  static void text(cairo_t* cr, const std::string& utf8, double x, double y, double width,
                   double size, std::uint32_t color, bool bold, bool centred);
  // The small "Ad" mark, top-left at (x, y): 26 wide, 14 high.
  static void badge(cairo_t* cr, double x, double y);
  // A round close button with a white cross.
  static void closeButton(cairo_t* cr, double cx, double cy, double radius);
  static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
};

}  // namespace runtime::extensions

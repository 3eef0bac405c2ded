#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace runtime::extensions {

// The drawing shared by the simulated networks' banners and full-screen ads. Ads keep a look
// of their own, unlike the game's pinks and plums: white paper in a thick slate frame with the
// network's colour along its top, so that a child can tell an ad from the game. Every label is
// at least LABEL_SIZE pixels and reads at a contrast of at least 4.5:1.
class AdNetworkArt {
 public:
  AdNetworkArt() = delete;

  static constexpr std::uint32_t PAPER = 0xFFFFFF;
  static constexpr std::uint32_t FRAME = 0x263238;
  static constexpr std::uint32_t INK = 0x263238;
  static constexpr std::uint32_t MUTED_INK = 0x455A64;
  static constexpr std::uint32_t BADGE_FILL = 0x263238;
  static constexpr std::uint32_t BADGE_INK = 0xFFFFFF;
  static constexpr double LABEL_SIZE = 14;
  static constexpr double FRAME_WIDTH = 4;

  // The network's own colour: AdMob blue, Baidu red; both read as text on PAPER.
  static std::uint32_t accent(const std::string& network);
  // The contrast ratio of two colours (1 to 21), by the relative luminance of sRGB.
  static double contrast(std::uint32_t a, std::uint32_t b);

  // White paper in the slate frame, with the network's colour in a band along the top.
  static void card(cairo_t* cr, double x, double y, double w, double h, double radius,
                   std::uint32_t accent, double band);
  // The advertised game's icon: a smiling star centred at (cx, cy).
  static void star(cairo_t* cr, double cx, double cy, double radius);
  // Text from (x, y) wrapped to width; centred when asked.
  static void text(cairo_t* cr, const std::string& utf8, double x, double y, double width,
                   double size, std::uint32_t color, bool bold, bool centred);
  // The "Ad" mark, top-left at (x, y): BADGE_WIDTH by BADGE_HEIGHT.
  static constexpr double BADGE_WIDTH = 36;
  static constexpr double BADGE_HEIGHT = 22;
  static void badge(cairo_t* cr, double x, double y);
  static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
};

}  // namespace runtime::extensions

/*
 * Draws a banner ad whose size is fixed by its size name at construction, and positions it on a
 * stage. Placement only sets x and y; painting works in local coordinates from (0, 0) and derives
 * every measure from the size. Wide banners put icon, text and badge in a row, while tall ones
 * stack icon and text in the middle.
 */
#include "runtime/extensions/AdNetworkBanner.h"

#include <algorithm>
#include <cmath>

#include "runtime/extensions/AdNetworkArt.h"

namespace runtime::extensions {

AdNetworkBanner::Size AdNetworkBanner::sizeOf(const std::string& sizeName) {
  if (sizeName == "IAB_BANNER") return {468, 60};
  if (sizeName == "IAB_LEADERBOARD") return {728, 90};
  if (sizeName == "IAB_MRECT") return {300, 250};
  return {320, 50};
}

AdNetworkBanner::AdNetworkBanner(std::string network, std::string sizeName)
    : network_(std::move(network)), sizeName_(std::move(sizeName)), size_(sizeOf(sizeName_)) {
  setName("adBanner");
}

void AdNetworkBanner::place(const std::string& h, const std::string& v, double screenWidth,
                            double screenHeight) {
  // Centred unless a name below matches, so an unknown h or v also means the centre.
  double x = (screenWidth - size_.width) / 2;
  if (h == "LEFT") x = 0;
  if (h == "RIGHT") x = screenWidth - size_.width;
  double y = (screenHeight - size_.height) / 2;
  if (v == "TOP") y = 0;
  if (v == "BOTTOM") y = screenHeight - size_.height;
  // Whole pixels keep the edges sharp: 320 wide on a 1025 stage gives 352.5, placed at 353.
  setX(std::round(x));
  setY(std::round(y));
}

std::optional<geom::Rectangle> AdNetworkBanner::contentBounds() const {
  return geom::Rectangle{0, 0, size_.width, size_.height};
}

void AdNetworkBanner::paintContent(cairo_t* cr) const {
  const double w = size_.width, h = size_.height;
  const double band = std::clamp(h * 0.12, 5.0, 12.0);
  AdNetworkArt::card(cr, 0, 0, w, h, std::min(h * 0.2, 12.0), AdNetworkArt::accent(network_), band);
  // Of the sizes in sizeOf only 300x250 passes this.
  const bool tall = h > 120;
  const double inner = h - band;
  const double icon = tall ? 70 : inner * 0.72;
  const double iconX = tall ? w / 2 : 8 + icon / 2;
  const double iconY = tall ? band + inner * 0.3 : band + inner / 2;
  AdNetworkArt::star(cr, iconX, iconY, icon / 2);
  const double label = AdNetworkArt::LABEL_SIZE;
  const double textX = tall ? 16 : iconX + icon / 2 + 8;
  // A row leaves room for the badge and 8 pixels on either side of it; at 320x50 the text starts
  // at 47.68 and gets 220.32.
  const double textWidth = w - textX - (tall ? 16 : AdNetworkArt::BADGE_WIDTH + 16);
  const double titleSize = tall ? 22 : std::clamp(inner * 0.36, label + 2, 26.0);
  // Centres title and subtitle as one block under the band. At 320x50 the band is 6 and the title
  // 16, so the block of 20 + 17.5 starts at 6 + 6.5 / 2 = 9.25.
  const double titleY = tall ? h * 0.58 : band + (inner - titleSize * 1.25 - label * 1.25) / 2;
  AdNetworkArt::text(cr, "Twinkle Toes Puzzles", textX, titleY, textWidth, titleSize,
                     AdNetworkArt::INK, true, tall);
  AdNetworkArt::text(cr, "Puzzles for little dancers", textX, titleY + titleSize * 1.25, textWidth,
                     label, AdNetworkArt::MUTED_INK, false, tall);
  AdNetworkArt::badge(cr, w - AdNetworkArt::BADGE_WIDTH - 8,
                      tall ? band + 8 : band + (inner - AdNetworkArt::BADGE_HEIGHT) / 2);
}

}  // namespace runtime::extensions

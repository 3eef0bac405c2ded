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

void AdNetworkBanner::place(const std::string& h, const std::string& v, double stageWidth,
                            double stageHeight) {
  double x = (stageWidth - size_.width) / 2;
  if (h == "LEFT") x = 0;
  if (h == "RIGHT") x = stageWidth - size_.width;
  double y = (stageHeight - size_.height) / 2;
  if (v == "TOP") y = 0;
  if (v == "BOTTOM") y = stageHeight - size_.height;
  setX(std::round(x));
  setY(std::round(y));
}

std::optional<geom::Rectangle> AdNetworkBanner::contentBounds() const {
  return geom::Rectangle{0, 0, size_.width, size_.height};
}

void AdNetworkBanner::paintContent(cairo_t* cr) const {
  const double w = size_.width, h = size_.height;
  AdNetworkArt::card(cr, 0, 0, w, h, std::min(h * 0.25, 14.0));
  const bool tall = h > 120;
  const double icon = tall ? 70 : h * 0.7;
  const double iconX = tall ? w / 2 : h * 0.15 + icon / 2;
  const double iconY = tall ? h * 0.35 : h / 2;
  AdNetworkArt::star(cr, iconX, iconY, icon / 2);
  const double textX = tall ? 16 : iconX + icon / 2 + 10;
  const double textWidth = w - textX - (tall ? 16 : 34);
  const double titleSize = tall ? 22 : std::min(h * 0.34, 26.0);
  AdNetworkArt::text(cr, "Twinkle Toes Puzzles", textX, tall ? h * 0.6 : h * 0.14, textWidth,
                     titleSize, 0x6a2c91, true, tall);
  AdNetworkArt::text(cr, "A gentle puzzle game for little dancers", textX,
                     tall ? h * 0.6 + titleSize * 1.4 : h * 0.14 + titleSize * 1.25, textWidth,
                     titleSize * 0.6, 0x7a4e8c, false, tall);
  AdNetworkArt::badge(cr, w - 30, 4);
}

}  // namespace runtime::extensions

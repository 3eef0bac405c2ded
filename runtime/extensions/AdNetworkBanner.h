#pragma once

#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Rectangle.h"

namespace runtime::extensions {

// A simulated network's banner: a friendly, clearly marked ad card of a standard size.
class AdNetworkBanner : public display::DisplayObject {
 public:
  struct Size {
    double width;
    double height;
  };

  // "BANNER" 320x50, "IAB_BANNER" 468x60, "IAB_LEADERBOARD" 728x90, "IAB_MRECT" 300x250; other
  // names the phone banner.
  static Size sizeOf(const std::string& sizeName);

  AdNetworkBanner(std::string network, std::string sizeName);

  const std::string& network() const { return network_; }
  const std::string& sizeName() const { return sizeName_; }
  // Places the banner on a stage of that size: h "LEFT", "CENTER", "RIGHT"; v "TOP", "CENTER",
  // "BOTTOM".
  void place(const std::string& h, const std::string& v, double screenWidth, double screenHeight);

  void paintContent(cairo_t* cr) const override;
  std::optional<geom::Rectangle> contentBounds() const override;

 private:
  std::string network_;
  std::string sizeName_;
  Size size_;
};

}  // namespace runtime::extensions

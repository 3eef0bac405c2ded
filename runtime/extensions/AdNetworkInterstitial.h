#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"

namespace runtime::extensions {

// A simulated full-screen ad: a dimmed stage under a friendly, clearly marked ad card with a
// close button ("adClose") at its top right. Closing calls the handler once.
class AdNetworkInterstitial : public display::Sprite {
 public:
  AdNetworkInterstitial(std::string network, std::string kind, double stageWidth,
                        double stageHeight);

  // Builds the close button; call once the ad is shared-owned.
  void build(std::function<void()> onClose);
  void close();
  bool closed() const { return closed_; }

  void paintContent(cairo_t* cr) const override;
  std::optional<geom::Rectangle> contentBounds() const override;

 private:
  struct Card {
    double x, y, w, h;
  };
  Card card() const;

  std::string network_;
  std::string kind_;
  double stageWidth_;
  double stageHeight_;
  std::function<void()> onClose_;
  bool closed_ = false;
};

}  // namespace runtime::extensions

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/events/Listener.h"

namespace runtime::extensions {

// A simulated full-screen ad: a dimmed stage under a clearly marked ad card in the networks'
// own look, with a close button ("adClose") at its top right. The device's back key closes it
// too, as a phone's own ad screen does, and goes no further. Closing calls the handler once.
class AdNetworkInterstitial : public display::Sprite {
 public:
  // The close button is a touch target of 2 x 26 pixels across.
  static constexpr double CLOSE_RADIUS = 26;

  AdNetworkInterstitial(std::string network, std::string kind, double stageWidth,
                        double stageHeight);

  // Builds the close button; call once the ad is shared-owned.
  void build(std::function<void()> onClose);
  // The stage's new size, when the screen changes under the ad.
  void resize(double stageWidth, double stageHeight);
  void close();
  bool closed() const { return closed_; }

  void paintContent(cairo_t* cr) const override;
  std::optional<geom::Rectangle> contentBounds() const override;

 private:
  struct Card {
    double x, y, w, h;
  };
  Card card() const;
  void placeCloseButton();

  std::string network_;
  std::string kind_;
  double stageWidth_;
  double stageHeight_;
  std::function<void()> onClose_;
  std::shared_ptr<display::Sprite> closeButton_;
  runtime::events::ListenerRef backListener_;
  bool closed_ = false;
};

}  // namespace runtime::extensions

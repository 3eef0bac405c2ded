#include "runtime/extensions/AdNetworkInterstitial.h"

#include <algorithm>

#include "runtime/events/MouseEvent.h"
#include "runtime/extensions/AdNetworkArt.h"

namespace runtime::extensions {

AdNetworkInterstitial::AdNetworkInterstitial(std::string network, std::string kind,
                                             double stageWidth, double stageHeight)
    : network_(std::move(network)),
      kind_(std::move(kind)),
      stageWidth_(stageWidth),
      stageHeight_(stageHeight) {
  setName("adFullScreen");
}

AdNetworkInterstitial::Card AdNetworkInterstitial::card() const {
  const double w = std::min(stageWidth_ * 0.8, 520.0);
  const double h = std::min(stageHeight_ * 0.8, 420.0);
  return {(stageWidth_ - w) / 2, (stageHeight_ - h) / 2, w, h};
}

void AdNetworkInterstitial::build(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  const Card c = card();
  auto button = std::make_shared<display::Sprite>();
  button->setName("adClose");
  button->setButtonMode(true);
  const double r = 22;
  button->graphics().lineStyle(3, 0xffffff);
  button->graphics().beginFill(0x8e44ad);
  button->graphics().drawCircle(0, 0, r);
  button->graphics().endFill();
  button->graphics().lineStyle(5, 0xffffff);
  button->graphics().moveTo(-9, -9);
  button->graphics().lineTo(9, 9);
  button->graphics().moveTo(9, -9);
  button->graphics().lineTo(-9, 9);
  button->setX(c.x + c.w - 8);
  button->setY(c.y + 8);
  std::weak_ptr<AdNetworkInterstitial> weak =
      std::static_pointer_cast<AdNetworkInterstitial>(sharedFromThis());
  button->addEventListener(events::MouseEvent::CLICK, [weak](events::Event&) {
    if (auto self = weak.lock()) self->close();
  });
  addChild(button);
}

void AdNetworkInterstitial::close() {
  if (closed_) return;
  closed_ = true;
  auto self = sharedFromThis();
  if (parent()) parent()->removeChild(this);
  if (onClose_) onClose_();
}

std::optional<geom::Rectangle> AdNetworkInterstitial::contentBounds() const {
  return geom::Rectangle{0, 0, stageWidth_, stageHeight_};
}

void AdNetworkInterstitial::paintContent(cairo_t* cr) const {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, stageWidth_, stageHeight_);
  cairo_set_source_rgba(cr, 0.24, 0.12, 0.33, 0.78);
  cairo_fill(cr);
  cairo_restore(cr);
  const Card c = card();
  AdNetworkArt::card(cr, c.x, c.y, c.w, c.h, 24);
  AdNetworkArt::badge(cr, c.x + 14, c.y + 12);
  AdNetworkArt::text(cr,
                     (kind_ == "video" ? "Video advertisement · " : "Advertisement · ") + network_,
                     c.x, c.y + 14, c.w, 13, 0x9b7bb0, false, true);
  AdNetworkArt::star(cr, c.x + c.w / 2, c.y + c.h * 0.36, std::min(c.h * 0.2, 80.0));
  AdNetworkArt::text(cr, "Twinkle Toes Puzzles", c.x + 20, c.y + c.h * 0.62, c.w - 40, 30, 0x6a2c91,
                     true, true);
  AdNetworkArt::text(cr, "Match the stars, twirl the tutus, hear the music box play!", c.x + 40,
                     c.y + c.h * 0.62 + 44, c.w - 80, 16, 0x7a4e8c, false, true);
  AdNetworkArt::text(cr, "Tap the button to close", c.x, c.y + c.h - 30, c.w, 12, 0x9b7bb0, false,
                     true);
}

}  // namespace runtime::extensions

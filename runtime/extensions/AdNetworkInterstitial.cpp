/*
 * Dims the stage, draws an ad card over it and ends the ad once, whether by its button, the back
 * key or a direct call. The stage size is the one source of layout: the painted card and the
 * button's place are both worked out from it, so a resize needs only new numbers and a repaint.
 * build() must run before the ad can be dismissed by the player, since it makes the button and the
 * key listener, and both lead to close().
 */
#include "runtime/extensions/AdNetworkInterstitial.h"

#include <algorithm>
#include <limits>

#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/extensions/AdNetworkArt.h"
#include "runtime/system/NativeApplication.h"

namespace runtime::extensions {

AdNetworkInterstitial::AdNetworkInterstitial(std::string network, std::string kind,
                                             double stageWidth, double stageHeight)
    : network_(std::move(network)),
      kind_(std::move(kind)),
      stageWidth_(stageWidth),
      stageHeight_(stageHeight) {
  setName("adFullScreen");
}

// The card takes 80% of the stage up to 520 by 420 and is centred. A stage of 800 by 600 gives 520
// by 420 at (140, 90); one of 400 by 300 gives 320 by 240 at (40, 30).
AdNetworkInterstitial::Card AdNetworkInterstitial::card() const {
  const double w = std::min(stageWidth_ * 0.8, 520.0);
  const double h = std::min(stageHeight_ * 0.8, 420.0);
  return {(stageWidth_ - w) / 2, (stageHeight_ - h) / 2, w, h};
}

void AdNetworkInterstitial::build(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  auto button = std::make_shared<display::Sprite>();
  button->setName("adClose");
  button->setButtonMode(true);
  // The circle and the cross are drawn around the button's own origin, so setting its x and y
  // places its centre.
  button->graphics().lineStyle(3, AdNetworkArt::PAPER);
  button->graphics().beginFill(AdNetworkArt::FRAME);
  button->graphics().drawCircle(0, 0, CLOSE_RADIUS);
  button->graphics().endFill();
  const double arm = CLOSE_RADIUS * 0.4;
  button->graphics().lineStyle(5, AdNetworkArt::PAPER);
  button->graphics().moveTo(-arm, -arm);
  button->graphics().lineTo(arm, arm);
  button->graphics().moveTo(arm, -arm);
  button->graphics().lineTo(-arm, arm);
  closeButton_ = button;
  placeCloseButton();
  // The listeners hold the ad weakly. The ad owns the button and the button its listener, so a
  // strong pointer here would form a cycle that keeps the ad alive.
  std::weak_ptr<AdNetworkInterstitial> weak =
      std::static_pointer_cast<AdNetworkInterstitial>(sharedFromThis());
  button->addEventListener(events::MouseEvent::CLICK, [weak](events::Event&) {
    if (auto self = weak.lock()) self->close();
  });
  addChild(button);
  // Before anyone else hears the key, the app's own handlers included.
  backListener_ = system::NativeApplication::instance()->addEventListener(
      events::KeyboardEvent::KEY_DOWN,
      [weak](events::Event& event) {
        auto self = weak.lock();
        if (!self || static_cast<events::KeyboardEvent&>(event).keyCode !=
                         system::NativeApplication::BACK_KEY)
          return;
        // Only the back key is consumed; other keys have already returned above and travel on
        // untouched.
        event.preventDefault();
        event.stopImmediatePropagation();
        self->close();
      },
      false, std::numeric_limits<int>::max());
}

void AdNetworkInterstitial::resize(double stageWidth, double stageHeight) {
  stageWidth_ = stageWidth;
  stageHeight_ = stageHeight;
  placeCloseButton();
  invalidateContent();
}

void AdNetworkInterstitial::placeCloseButton() {
  // A resize may come before build(), when there is no button to move yet.
  if (!closeButton_) return;
  const Card c = card();
  closeButton_->setX(c.x + c.w - 12);
  closeButton_->setY(c.y + 12);
}

void AdNetworkInterstitial::close() {
  if (closed_) return;
  closed_ = true;
  // Removing the ad from its parent may drop the last other reference to it, so this one keeps the
  // members valid until the handler has run. The flag set above makes a second call, even from
  // within the handler, return at once.
  auto self = sharedFromThis();
  system::NativeApplication::instance()->removeEventListener(events::KeyboardEvent::KEY_DOWN,
                                                             backListener_);
  if (parent()) parent()->removeChild(this);
  if (onClose_) onClose_();
}

std::optional<geom::Rectangle> AdNetworkInterstitial::contentBounds() const {
  return geom::Rectangle{0, 0, stageWidth_, stageHeight_};
}

void AdNetworkInterstitial::paintContent(cairo_t* cr) const {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, stageWidth_, stageHeight_);
  cairo_set_source_rgba(cr, 0.06, 0.09, 0.12, 0.82);
  cairo_fill(cr);
  cairo_restore(cr);
  const Card c = card();
  const double band = 44;
  const double label = AdNetworkArt::LABEL_SIZE;
  AdNetworkArt::card(cr, c.x, c.y, c.w, c.h, 20, AdNetworkArt::accent(network_), band);
  AdNetworkArt::badge(cr, c.x + 16, c.y + (band - AdNetworkArt::BADGE_HEIGHT) / 2);
  AdNetworkArt::text(
      cr, (kind_ == "video" ? "Video advertisement · " : "Advertisement · ") + network_, c.x + 60,
      c.y + (band - (label + 2) * 1.2) / 2, c.w - 120, label + 2, AdNetworkArt::PAPER, true, true);
  // The star sits 30% down the space below the band, its radius capped at 70: a card 420 high
  // would give 75.6 and gets 70.
  AdNetworkArt::star(cr, c.x + c.w / 2, c.y + band + (c.h - band) * 0.3,
                     std::min(c.h * 0.18, 70.0));
  AdNetworkArt::text(cr, "Twinkle Toes Puzzles", c.x + 20, c.y + c.h * 0.6, c.w - 40, 30,
                     AdNetworkArt::INK, true, true);
  AdNetworkArt::text(cr, "Match the stars, twirl the tutus, hear the music box play!", c.x + 40,
                     c.y + c.h * 0.6 + 44, c.w - 80, 17, AdNetworkArt::MUTED_INK, false, true);
  AdNetworkArt::text(cr, "Tap the \u00d7 at the top to close the ad", c.x, c.y + c.h - 34, c.w,
                     label, AdNetworkArt::MUTED_INK, false, true);
}

}  // namespace runtime::extensions

/*
 * Plays the part of an ad network for banners and interstitials. Calls are recorded through
 * AdNetwork, which also puts the ads on the stage, and the result of a load arrives later as an
 * event raised from a timer. An interstitial has to finish loading before showPendingInterstitial
 * will present it.
 */
#include "runtime/extensions/AdMob.h"

#include "runtime/services/ServicesContext.h"

namespace runtime::extensions {

AdMob& AdMob::instance() { return services::ServicesContext::state<AdMob>(); }

// The base reset also drops steps still waiting on a timer, so a load begun earlier cannot set
// interstitialReady_ again afterwards.
void AdMob::reset() {
  AdNetwork::reset();
  bannerKey_.clear();
  interstitialReady_ = false;
}

void AdMob::init(const std::string& bannerKey) {
  record("init", {{"bannerKey", bannerKey}});
  bannerKey_ = bannerKey;
}

void AdMob::showBanner(const std::string& size, const std::string& hAlign,
                       const std::string& vAlign, double offsetX, double offsetY) {
  // The record drops the fraction of an offset: 12.7 is written as 12.
  record("showBanner", {{"bannerKey", bannerKey_},
                        {"size", size},
                        {"hAlign", hAlign},
                        {"vAlign", vAlign},
                        {"offsetX", std::to_string(static_cast<int>(offsetX))},
                        {"offsetY", std::to_string(static_cast<int>(offsetY))}});
  // Decided at the call, though the event waits. A banner already showing stays up on failure,
  // since putBanner is not reached.
  if (failsToLoad()) {
    after(FILL_DELAY_MS,
          [](AdNetwork& self) { static_cast<AdMob&>(self).raise(FAILED_TO_RECEIVE_AD, NO_FILL); });
    return;
  }
  putBanner(size, hAlign, vAlign);
  if (banner()) {
    banner()->setX(banner()->x() + offsetX);
    banner()->setY(banner()->y() + offsetY);
  }
  after(FILL_DELAY_MS, [](AdNetwork& self) { static_cast<AdMob&>(self).raise(RECEIVED_AD); });
}

std::vector<std::string> AdMob::eventTypes() const {
  return {FAILED_TO_RECEIVE_AD, RECEIVED_AD, PRESENT_SCREEN, DISMISS_SCREEN, LEAVE_APPLICATION};
}

void AdMob::destroyBanner() {
  record("destroyBanner");
  removeBanner();
}

void AdMob::loadInterstitial(const std::string& key, bool showOnLoad) {
  record("loadInterstitial", {{"key", key}, {"showOnLoad", showOnLoad ? "true" : "false"}});
  after(LOAD_DELAY_MS, [showOnLoad](AdNetwork& network) {
    auto& self = static_cast<AdMob&>(network);
    // Read when the delay ends, so a setting changed while the load is pending still counts.
    if (failsToLoad()) {
      self.raise(FAILED_TO_RECEIVE_AD, NO_FILL);
      return;
    }
    self.interstitialReady_ = true;
    self.raise(RECEIVED_AD);
    if (showOnLoad) self.showPendingInterstitial();
  });
}

void AdMob::showPendingInterstitial() {
  record("showPendingInterstitial");
  if (!interstitialReady_) return;
  // Readiness is spent only once the ad is up, so a refused call can be repeated without loading
  // again.
  if (!present("interstitial",
               [](AdNetwork& self) { static_cast<AdMob&>(self).raise(DISMISS_SCREEN); }))
    return;
  interstitialReady_ = false;
  after(0, [](AdNetwork& self) { static_cast<AdMob&>(self).raise(PRESENT_SCREEN); });
}

}  // namespace runtime::extensions

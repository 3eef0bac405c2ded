/*
 * Answers the ad manager's general calls with Baidu's own operations, each logged before anything
 * is decided. Loads set a ready flag after a delay, and showing an ad uses that flag up. Keys must
 * be set before the requests that quote them, because a request logs whatever keys are held at
 * that moment.
 */
#include "runtime/extensions/Baidu.h"

#include "runtime/services/ServicesContext.h"

namespace runtime::extensions {

Baidu& Baidu::instance() { return services::ServicesContext::state<Baidu>(); }

void Baidu::reset() {
  AdNetwork::reset();
  for (std::string& key : keys_) key.clear();
  videoReady_ = interstitialReady_ = false;
}

void Baidu::setKeys(const std::string& bannerKey, const std::string& sspBannerKey,
                    const std::string& sspInterstitialKey, const std::string& sspVideoKey) {
  record("setKeys", {{"bannerKey", bannerKey},
                     {"sspBannerKey", sspBannerKey},
                     {"sspInterstitialKey", sspInterstitialKey},
                     {"sspVideoKey", sspVideoKey}});
  keys_[0] = bannerKey;
  keys_[1] = sspBannerKey;
  keys_[2] = sspInterstitialKey;
  keys_[3] = sspVideoKey;
}

void Baidu::showBanner(const std::string& size, const std::string& position) {
  record("showBanner", {{"bannerKey", keys_[0]},
                        {"sspBannerKey", keys_[1]},
                        {"size", size},
                        {"position", position}});
  // The position is split at its first underscore: "MIDDLE_LEFT" gives v "MIDDLE", turned into
  // "CENTER", and h "LEFT". Without an underscore both parts stay empty and the position counts as
  // unknown.
  const auto split = position.find('_');
  std::string v = split == std::string::npos ? "" : position.substr(0, split);
  const std::string h = split == std::string::npos ? "" : position.substr(split + 1);
  if (v == "MIDDLE") v = "CENTER";
  const bool known = (v == "TOP" || v == "CENTER" || v == "BOTTOM") &&
                     (h == "LEFT" || h == "CENTER" || h == "RIGHT");
  if (failsToLoad() || !known) {
    // An unknown position is reported as such even when every request is set to fail. The reason
    // is captured by value because the step runs after this call has returned.
    const std::string reason = known ? "no fill" : "unknown position " + position;
    after(FILL_DELAY_MS,
          [reason](AdNetwork& self) { static_cast<Baidu&>(self).raise(BANNER_FAILED, reason); });
    return;
  }
  putBanner(size, h, v);
}

std::vector<std::string> Baidu::eventTypes() const {
  return {BANNER_LEAVE_APPLICATION, INTERSTITIAL_RECEIVE, INTERSTITIAL_FAILED, BANNER_FAILED,
          INTERSTITIAL_DISMISS};
}

void Baidu::loadFullScreen(const std::string&) {
  loadVideo();
  loadInterstitial();
}

void Baidu::showFullScreen() {
  if (isVideoReady()) {
    showVideo();
  } else {
    showInterstitial();
  }
}

void Baidu::hideBanner() {
  record("hideBanner");
  removeBanner();
}

void Baidu::loadVideo() {
  record("loadVideo", {{"sspVideoKey", keys_[3]}});
  after(LOAD_DELAY_MS, [](AdNetwork& network) {
    // The switch is read when the reply comes, not when the load is asked for. A failed video
    // raises no event, unlike a failed interstitial.
    if (!failsToLoad()) static_cast<Baidu&>(network).videoReady_ = true;
  });
}

void Baidu::loadInterstitial() {
  record("loadInterstitial", {{"sspInterstitialKey", keys_[2]}});
  after(LOAD_DELAY_MS, [](AdNetwork& network) {
    auto& self = static_cast<Baidu&>(network);
    if (failsToLoad()) {
      self.raise(INTERSTITIAL_FAILED, "no fill");
      return;
    }
    // Set before the event, so that a listener can show the ad straight away.
    self.interstitialReady_ = true;
    self.raise(INTERSTITIAL_RECEIVE);
  });
}

// Takes the flag by reference and clears it only if present() accepts the ad, so a refused ad
// stays loaded for another try.
void Baidu::show(const std::string& kind, bool& ready) {
  if (!ready) return;
  if (present(kind,
              [](AdNetwork& self) { static_cast<Baidu&>(self).raise(INTERSTITIAL_DISMISS); })) {
    ready = false;
  }
}

void Baidu::showVideo() {
  record("showVideo");
  show("video", videoReady_);
}

void Baidu::showInterstitial() {
  record("showInterstitial");
  show("interstitial", interstitialReady_);
}

}  // namespace runtime::extensions

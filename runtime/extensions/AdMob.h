/*
 * Puts the ad operations behind two sets of methods: the extension's own calls, and the AdNetwork
 * overrides that forward to them, so code that knows only the base class can drive the same banner
 * and full-screen ad. Both routes share one ready flag and leave the same records.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/extensions/AdNetwork.h"

namespace runtime::extensions {

// The simulated AdMob extension: one banner and one full-screen ad, with AdMob's operations
// and events. Events are TextEvents on the extension; a failure carries the error text.
class AdMob : public AdNetwork {
 public:
  static constexpr const char* FAILED_TO_RECEIVE_AD = "onFailedToReceiveAd";
  static constexpr const char* RECEIVED_AD = "onReceiveAd";
  static constexpr const char* PRESENT_SCREEN = "onPresentScreen";
  static constexpr const char* DISMISS_SCREEN = "onDismissScreen";
  static constexpr const char* LEAVE_APPLICATION = "onLeaveApplication";
  static constexpr const char* NO_FILL = "No fill";

  static AdMob& instance();

  bool isSupported() const { return supported(); }
  void init(const std::string& bannerKey);
  void showBanner(const std::string& size, const std::string& hAlign, const std::string& vAlign,
                  double offsetX, double offsetY);
  void destroyBanner();
  void loadInterstitial(const std::string& key, bool showOnLoad);
  // True from a successful load until the ad is shown or reset() is called; loading twice still
  // gives one ad to show.
  bool isInterstitialReady() const { return interstitialReady_; }
  void showPendingInterstitial();

  const std::string& bannerKey() const { return bannerKey_; }
  void reset() override;

  std::vector<std::string> eventTypes() const override;
  void takeDownBanner() override { destroyBanner(); }
  // Loads without showing, so the ad waits for showFullScreen().
  void loadFullScreen(const std::string& interstitialKey) override {
    loadInterstitial(interstitialKey, false);
  }
  bool fullScreenReady() const override { return isInterstitialReady(); }
  void showFullScreen() override { showPendingInterstitial(); }

  // Public because make_shared in instance() has to reach it.
  AdMob() : AdNetwork("AdMob") {}

 private:
  std::string bannerKey_;
  bool interstitialReady_ = false;
};

}  // namespace runtime::extensions

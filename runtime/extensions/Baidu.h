#pragma once

#include <memory>
#include <string>

#include "runtime/extensions/AdNetwork.h"

namespace runtime::extensions {

// The simulated Baidu mobile ads extension: a banner at a relative position, a video ad and a
// full-screen ad, with Baidu's operations and events (TextEvents on the extension).
class Baidu : public AdNetwork {
 public:
  static constexpr const char* BANNER_LEAVE_APPLICATION = "onBannerLeaveApplication";
  static constexpr const char* INTERSTITIAL_RECEIVE = "onInterstitialReceive";
  static constexpr const char* INTERSTITIAL_FAILED = "onInterstitialFailed";
  static constexpr const char* BANNER_FAILED = "onBannerFailed";
  static constexpr const char* INTERSTITIAL_DISMISS = "onInterstitialDismiss";

  // Banner sizes.
  static constexpr const char* BANNER = "BANNER";
  static constexpr const char* IAB_BANNER = "IAB_BANNER";
  static constexpr const char* IAB_LEADERBOARD = "IAB_LEADERBOARD";
  static constexpr const char* IAB_MRECT = "IAB_MRECT";

  static Baidu& instance();

  bool supportDevice() const { return supported(); }
  void setKeys(const std::string& bannerKey, const std::string& sspBannerKey,
               const std::string& sspInterstitialKey, const std::string& sspVideoKey);
  // position: "TOP_", "MIDDLE_" or "BOTTOM_" followed by "LEFT", "CENTER" or "RIGHT".
  void showBanner(const std::string& size, const std::string& position);
  void hideBanner();
  void loadVideo();
  void loadInterstitial();
  bool isVideoReady() const { return videoReady_; }
  bool isInterstitialReady() const { return interstitialReady_; }
  void showVideo();
  void showInterstitial();

  void reset() override;

  std::vector<std::string> eventTypes() const override;
  void takeDownBanner() override { hideBanner(); }
  // The video and the interstitial; the keys are those of setKeys.
  void loadFullScreen(const std::string& interstitialKey) override;
  bool fullScreenReady() const override { return isVideoReady() || isInterstitialReady(); }
  // The video when it is ready, else the interstitial.
  void showFullScreen() override;

  Baidu() : AdNetwork("Baidu") {}

 private:
  void show(const std::string& kind, bool& ready);

  std::string keys_[4];
  bool videoReady_ = false;
  bool interstitialReady_ = false;
};

}  // namespace runtime::extensions

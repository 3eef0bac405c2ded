#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/events/TextEvent.h"
#include "runtime/system/Timers.h"
#include "runtime/value/Value.h"

namespace resources {
class Res;
}
namespace runtime::extensions {
class AdNetwork;
}

namespace kit::ads {

// The kit's ad service. Fetches the app's ad configuration when it first reaches the stage,
// chooses one network for the device (Baidu in mainland China, AdMob elsewhere), shows a banner
// 500 ms after the configuration is applied, keeps one full-screen ad loaded and shows it when
// the frequency counter allows. The host frame creates one and keeps it as its child.
class AdManager : public runtime::display::Sprite {
 public:
  using Value = runtime::value::Value;

  static constexpr const char* BAIDU = "BAIDU";
  static constexpr const char* ADMOB = "ADMOB";
  static constexpr const char* LEFT = "LEFT";
  static constexpr const char* RIGHT = "RIGHT";
  static constexpr const char* CENTER = "CENTER";
  static constexpr const char* TOP = "TOP";
  static constexpr const char* BOTTOM = "BOTTOM";
  static constexpr const char* BANNER = "BANNER";
  static constexpr const char* IAB_BANNER = "IAB_BANNER";
  static constexpr const char* IAB_LEADERBOARD = "IAB_LEADERBOARD";
  static constexpr const char* IAB_MRECT = "IAB_MRECT";
  static constexpr const char* GET_DATA_SUCCESS = "AD_MANAGER_GET_DATA_SUCCESS";
  static constexpr const char* GET_AD_FAIL = "AD_MANAGER_GET_AD_FAIL";
  static constexpr const char* SHOW_CROSS_PROMOTION = "showCrossPromotion";
  static constexpr const char* SHOW_AD = "showAD";
  static constexpr const char* INTERSTITIAL = "interst";

  static constexpr double BANNER_DELAY_MS = 500;
  static constexpr double SHOW_DELAY_MS = 500;
  // The error code of a configured network whose entry has no banner key.
  static constexpr int NO_BANNER_KEY = 101;
  // The error code of a reply that is not an object or whose error code is not a number.
  static constexpr int BAD_REPLY = -2;

  // Load the next full-screen ad after the configuration and after each dismissal.
  static bool autoCache;

  // A new manager for the managed id, registered under it and made the current one; the
  // network is chosen by the device's language, so `special` is not used.
  static std::shared_ptr<AdManager> create(const std::string& id, const std::string& special = "");
  // A full-screen ad request for the manager of the id (the app's managed id when empty).
  static void show(const std::string& id = "", const std::string& type = INTERSTITIAL);
  // The request for more games, to the manager of the app's managed id.
  static void moregames();
  static void preferVideo();
  static void disableBanner();
  static void enableBanner();
  // Forward to the current manager; nothing without one.
  static void runBanner(const std::string& bannerH = "", const std::string& bannerV = "");
  static void hideBanner();

  static std::shared_ptr<AdManager> instance();
  static std::shared_ptr<AdManager> managerFor(const std::string& id);
  static bool useVideo();
  static bool interstitialAvailable();
  static bool bannerDisabled();

  // (Re)shows the banner 500 ms from now at the position or the defaults.
  void runOwnBanner(const std::string& bannerH = "", const std::string& bannerV = "");
  // Removes the banner of the current network.
  void hideOwnBanner();
  // Requests the next full-screen ad.
  void cacheInterstitial();
  // Counts a request for a full-screen ad and shows one when the counter allows.
  void showInterstitial();
  // Raises "showCrossPromotion" on the stage.
  void requestMoreGames();

  const std::string& adId() const { return adId_; }
  int errorCode() const { return errorCode_; }
  const std::optional<std::string>& mode() const { return mode_; }
  // The entry of a network, none when the reply had none.
  Value entry(const std::string& network) const;
  int currentCount() const { return currentCount_; }
  const std::string& defaultBH() const { return defaultBH_; }
  const std::string& defaultBV() const { return defaultBV_; }
  bool bannerPending() const;

  explicit AdManager(std::string id);

 private:
  void subscribe();
  void onAddedToStage(runtime::events::Event& event);
  void onConfig(const std::shared_ptr<resources::Res>& res);
  void apply(const Value& reply);
  void setUpAdMob();
  void setUpBaidu();
  // The network of an entry's "adtype"; none for another.
  static runtime::extensions::AdNetwork* network(const std::string& adtype);
  // Routes every event of the network to the handler.
  void listenTo(runtime::extensions::AdNetwork& network,
                void (AdManager::*handler)(runtime::events::Event&));
  void onDataSuccess(runtime::events::Event& event);
  void showBannerC(const std::string& h, const std::string& v);
  void showLater(std::function<void()> show);
  void onAdMobEvent(runtime::events::Event& event);
  void onBaiduEvent(runtime::events::Event& event);
  void onInterstitialDismissEvent();
  void fail(const std::string& line);

  std::string adId_;
  int errorCode_ = -1;
  std::optional<std::string> mode_;
  std::map<std::string, Value> adConfig_;
  // The network cacheInterstitial loads full-screen ads with; none before it first ran.
  runtime::extensions::AdNetwork* cachingNetwork_ = nullptr;
  // The frequency counter of full-screen requests, as the kit has it: a field of this manager,
  // never stored, so each run starts again at 0, and never reduced after a show, so once it has
  // reached 100 every later request shows an ad whenever one is ready.
  int currentCount_ = 0;
  std::optional<runtime::system::Timers::Id> showBannerT_;
  std::string defaultBH_;
  std::string defaultBV_;
  runtime::events::ListenerRef addedListener_;
  runtime::events::ListenerRef showAdListener_;
  runtime::events::ListenerRef networkListener_;
  std::weak_ptr<runtime::events::EventDispatcher> stageRef_;
};

}  // namespace kit::ads

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/ResizeFollower.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/extensions/AdNetworkBanner.h"
#include "runtime/extensions/AdNetworkInterstitial.h"
#include "runtime/extensions/AdRequest.h"

namespace runtime::extensions {

// What the simulated ad networks share: the stage they draw on, the "supported" and "fails to
// load" switches, the log of every request, and their asynchronous replies on the current
// frame loop's clock. Replies come as TextEvents on the network.
class AdNetwork : public events::EventDispatcher {
 public:
  using Log = std::function<void(const std::string& line)>;

  // A banner's fill reply and a full-screen ad's load take this long; the load outlasts the
  // banner's delay, so the first banner does not find a full-screen ad ready.
  static constexpr double FILL_DELAY_MS = 200;
  static constexpr double LOAD_DELAY_MS = 1500;

  // Banners go on top of the stage, full-screen ads on top of everything.
  static void setStage(std::weak_ptr<display::Stage> stage);
  static std::shared_ptr<display::Stage> stage();
  // Every ad request fails ("no fill").
  static void setFailsToLoad(bool fails);
  static bool failsToLoad();
  // Where request lines go besides requests(); the standard output by default.
  static void setLog(Log log);
  static const std::vector<AdRequest>& requests();
  static void clearRequests();
  // The audience every later request carries: directed at children, and the highest content
  // rating ("G", "PG", "T" or "MA"; anything else counts as "G").
  static void setAudience(bool childDirected, const std::string& maxAdContentRating);

  const std::string& networkName() const { return name_; }
  bool supported() const { return supported_; }
  void setSupported(bool supported) { supported_ = supported; }
  // The banner on the stage, if any.
  const std::shared_ptr<AdNetworkBanner>& banner() const { return banner_; }
  // The full-screen ad showing, if any.
  const std::shared_ptr<AdNetworkInterstitial>& fullScreen() const { return fullScreen_; }
  // Back to a fresh, supported network: nothing shown, loaded or pending.
  virtual void reset();

  // What an ad manager asks of whichever network the device has; each network answers with
  // its own calls, which the request log shows.
  // The types of the events the network raises.
  virtual std::vector<std::string> eventTypes() const = 0;
  virtual void takeDownBanner() = 0;
  // Starts loading the next full-screen ad; `interstitialKey` is the configuration's key for it.
  virtual void loadFullScreen(const std::string& interstitialKey) = 0;
  virtual bool fullScreenReady() const = 0;
  virtual void showFullScreen() = 0;

 protected:
  explicit AdNetwork(std::string name);

  void record(std::string operation, std::vector<std::pair<std::string, std::string>> keys = {});
  // Runs the step later on the clock, while the network lives and no reset came between.
  void after(double ms, std::function<void(AdNetwork&)> step);
  void raise(const std::string& type, const std::string& text = {});
  // Banners and full-screen ads lie over the screen in its density-independent units, and are
  // laid out again when it changes size.
  void putBanner(const std::string& sizeName, const std::string& h, const std::string& v);
  void removeBanner();
  // Shows a full-screen ad; the handler runs when the player closes it.
  bool present(const std::string& kind, std::function<void(AdNetwork&)> onClosed);

 private:
  std::string name_;
  bool supported_ = true;
  std::uint64_t generation_ = 0;
  std::shared_ptr<AdNetworkBanner> banner_;
  std::shared_ptr<AdNetworkInterstitial> fullScreen_;
  display::ResizeFollower bannerFollower_;
  display::ResizeFollower fullScreenFollower_;
};

}  // namespace runtime::extensions

/*
 * Shared base for ad networks that show their ads as display objects on the stage. Requests are
 * recorded with the audience settings in force, then subclasses place a banner or a full-screen ad
 * and queue their events with after(). The stage, audience, failure switch, log and request list
 * are common to all networks, while the banner, full-screen ad and generation belong to each one.
 * The stage has to be set before an ad can appear.
 */
#include "runtime/extensions/AdNetwork.h"

#include <algorithm>
#include <iostream>

#include "runtime/events/TextEvent.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::extensions {

namespace {

constexpr const char* RATINGS[] = {"G", "PG", "T", "MA"};

// State common to the networks, kept by ServicesContext. The stage is held weakly, so it may be
// gone whenever it is asked for.
struct Shared {
  std::weak_ptr<display::Stage> stage;
  bool childDirected = true;
  std::string maxAdContentRating = "G";
  bool failsToLoad = false;
  AdNetwork::Log log;
  std::vector<AdRequest> requests;
};

Shared& shared() { return services::ServicesContext::state<Shared>(); }

}  // namespace

AdNetwork::AdNetwork(std::string name) : name_(std::move(name)) {}

void AdNetwork::setStage(std::weak_ptr<display::Stage> stage) { shared().stage = std::move(stage); }
std::shared_ptr<display::Stage> AdNetwork::stage() { return shared().stage.lock(); }
void AdNetwork::setFailsToLoad(bool fails) { shared().failsToLoad = fails; }
bool AdNetwork::failsToLoad() { return shared().failsToLoad; }
void AdNetwork::setLog(Log log) { shared().log = std::move(log); }
const std::vector<AdRequest>& AdNetwork::requests() { return shared().requests; }
void AdNetwork::clearRequests() { shared().requests.clear(); }

// Affects later requests only, as each record keeps its own copy. The match is exact: "PG" is
// kept, while "pg" or an unknown rating falls back to "G", the first entry.
void AdNetwork::setAudience(bool childDirected, const std::string& maxAdContentRating) {
  shared().childDirected = childDirected;
  const bool known =
      std::find(std::begin(RATINGS), std::end(RATINGS), maxAdContentRating) != std::end(RATINGS);
  shared().maxAdContentRating = known ? maxAdContentRating : RATINGS[0];
}

// Raising the generation cancels the steps queued by after(): one queued at generation 4 finds 5
// and does nothing. The full-screen ad is taken down without its onClosed step being called.
void AdNetwork::reset() {
  ++generation_;
  removeBanner();
  fullScreenFollower_.stop();
  if (fullScreen_ && fullScreen_->parent()) fullScreen_->parent()->removeChild(fullScreen_.get());
  fullScreen_ = nullptr;
  supported_ = true;
}

void AdNetwork::record(std::string operation,
                       std::vector<std::pair<std::string, std::string>> keys) {
  AdRequest request{name_, std::move(operation), std::move(keys), shared().childDirected,
                    shared().maxAdContentRating};
  // Made before the request is moved into the list, which would leave it emptied.
  const std::string line = request.toText();
  shared().requests.push_back(std::move(request));
  if (shared().log) {
    shared().log(line);
  } else {
    std::cout << line << '\n';
  }
}

// Runs the step only if the network still exists and has not been reset since. The network must
// already be held by a shared pointer, so this cannot be called from a constructor.
void AdNetwork::after(double ms, std::function<void(AdNetwork&)> step) {
  std::weak_ptr<AdNetwork> weak = std::static_pointer_cast<AdNetwork>(shared_from_this());
  const std::uint64_t generation = generation_;
  system::FrameLoop::current().timers().setTimeout(ms, [weak, generation, step] {
    auto self = weak.lock();
    if (self && self->generation_ == generation) step(*self);
  });
}

void AdNetwork::raise(const std::string& type, const std::string& text) {
  events::TextEvent event(type, false, false, text);
  dispatchEvent(event);
}

void AdNetwork::putBanner(const std::string& sizeName, const std::string& h, const std::string& v) {
  removeBanner();
  auto stage = AdNetwork::stage();
  if (!stage) return;
  banner_ = std::make_shared<AdNetworkBanner>(name_, sizeName);
  // In the screen's density-independent units, as a native banner lies over the app whatever
  // its scale mode: the same physical size on a phone and a tablet.
  const auto place = [banner = banner_.get(), h, v](display::Stage& on) {
    // With a window 1080 wide and a density of 3, the banner is laid out in 360 units and then
    // scaled by 3.
    const double density = system::RuntimeFacts::density(on);
    banner->place(h, v, on.windowWidth() / density, on.windowHeight() / density);
    on.placeOnScreen(*banner, banner->x() * density, banner->y() * density, density);
  };
  place(*stage);
  // Under a full-screen ad that is showing, above everything else.
  const bool covered = fullScreen_ && fullScreen_->parent() == stage.get();
  stage->addChildAt(banner_,
                    covered ? stage->getChildIndex(fullScreen_.get()) : stage->numChildren());
  bannerFollower_.follow(*banner_, place);
}

void AdNetwork::removeBanner() {
  // The follower's step holds a plain pointer to the banner, so it is stopped before the banner is
  // let go.
  bannerFollower_.stop();
  if (banner_ && banner_->parent()) banner_->parent()->removeChild(banner_.get());
  banner_ = nullptr;
}

// Returns false, showing nothing, when there is no stage or an ad is already held. The onClosed
// step runs when the ad closes, not when it is refused.
bool AdNetwork::present(const std::string& kind, std::function<void(AdNetwork&)> onClosed) {
  auto stage = AdNetwork::stage();
  if (!stage || fullScreen_) return false;
  const double density = system::RuntimeFacts::density(*stage);
  fullScreen_ = std::make_shared<AdNetworkInterstitial>(name_, kind, stage->windowWidth() / density,
                                                        stage->windowHeight() / density);
  stage->placeOnScreen(*fullScreen_, 0, 0, density);
  std::weak_ptr<AdNetwork> weak = std::static_pointer_cast<AdNetwork>(shared_from_this());
  fullScreen_->build([weak, onClosed] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before onClosed runs, so that step can present another ad at once.
    self->fullScreen_ = nullptr;
    self->fullScreenFollower_.stop();
    onClosed(*self);
  });
  stage->addChild(fullScreen_);
  fullScreenFollower_.follow(*fullScreen_, [ad = fullScreen_.get()](display::Stage& on) {
    const double screenDensity = system::RuntimeFacts::density(on);
    ad->resize(on.windowWidth() / screenDensity, on.windowHeight() / screenDensity);
    on.placeOnScreen(*ad, 0, 0, screenDensity);
  });
  return true;
}

}  // namespace runtime::extensions

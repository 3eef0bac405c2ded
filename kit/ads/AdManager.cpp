/*
 * Fetches the ad configuration when the manager reaches the stage, sets up one ad network from it,
 * and runs banners and full-screen ads. onAddedToStage starts the load; apply stores the entries,
 * chooses Baidu or AdMob and dispatches GET_DATA_SUCCESS; onDataSuccess then caches an
 * interstitial and schedules the banner. The static functions reach a manager through weak
 * references in a shared state, which also holds the banner and interstitial flags. A nonzero
 * errorCode_ or a missing mode_ makes the showing and caching steps return early.
 */
#include "kit/ads/AdManager.h"

#include <cctype>

#include "kit/ads/AdConfig.h"
#include "kit/services/SoundManager.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "resources/callLater.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/Baidu.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/value/ValueJson.h"
#include "shell/log/debug.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/SystemUtil.h"

namespace kit::ads {

using runtime::events::Event;
using runtime::events::Listener;
using runtime::events::TextEvent;
using runtime::extensions::AdMob;
using runtime::extensions::AdNetwork;
using runtime::extensions::Baidu;
using shell::log::debug;
using shell::settings::GameInfo;

// Read when the configuration has arrived and again at a dismissal, so switching it off also ends
// the reload after a shown ad.
bool AdManager::autoCache = true;

namespace {

struct Statics {
  bool useVideo = false;
  std::weak_ptr<AdManager> instance;
  // True means that a load may start, not that an ad is ready: cacheInterstitial clears it and a
  // dismissal sets it again.
  bool interstitialAvaiable = true;
  bool bannerDisabled = false;
  // Held weakly: the host frame owns its manager.
  std::map<std::string, std::weak_ptr<AdManager>> serverControlled;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

// A text field of an entry; anything but a text counts as absent.
std::string field(const runtime::value::Value& entry, const std::string& name) {
  if (!entry.isMap()) return {};
  auto found = entry.asMap()->find(name);
  return found != entry.asMap()->end() && found->second.isText() ? found->second.asText() : "";
}

// The integer value of a percent field: its leading decimal digits, 0 when there are none.
int percent(const runtime::value::Value& entry, const std::string& name) {
  if (!entry.isMap()) return 0;
  auto found = entry.asMap()->find(name);
  if (found == entry.asMap()->end()) return 0;
  const runtime::value::Value& value = found->second;
  if (value.isNumeric()) return static_cast<int>(value.toInteger());
  if (!value.isText()) return 0;
  long long digits = 0;
  for (char c : value.asText()) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // The cap keeps a long run of digits within int. "50%" gives 50, since reading stops at the
    // percent sign.
    digits = std::min<long long>(digits * 10 + (c - '0'), 1000000);
  }
  return static_cast<int>(digits);
}

std::string describe(const runtime::value::Value& entry) {
  if (entry.isNone()) return "null";
  // A value that can't be turned into JSON is traced as plain text, so the failure doesn't reach
  // showBannerC, which is only tracing it.
  try {
    return runtime::value::ValueJson::toJson(entry).dump();
  } catch (const std::exception&) {
    return entry.toText();
  }
}

std::string eventText(const Event& event) {
  auto* text = dynamic_cast<const TextEvent*>(&event);
  return "[Event type=\"" + event.type() + "\"" + (text ? " text=\"" + text->text + "\"" : "") +
         "]";
}

std::string managedId() { return GameInfo::host().managedID().value_or(""); }

}  // namespace

// Positions missing from the settings start out empty, and runOwnBanner fills them from the first
// ones it is given.
AdManager::AdManager(std::string id)
    : adId_(std::move(id)),
      defaultBH_(GameInfo::host().bannerH().value_or("")),
      defaultBV_(GameInfo::host().bannerV()) {}

std::shared_ptr<AdManager> AdManager::create(const std::string& id, const std::string&) {
  auto manager = std::make_shared<AdManager>(id);
  // Both references are weak, so the caller must keep the returned pointer. A later manager with
  // the same id takes the earlier one's place.
  statics().serverControlled[id] = manager;
  statics().instance = manager;
  // Subscribing needs a shared pointer to the manager itself, which the constructor can't have
  // yet.
  manager->subscribe();
  return manager;
}

void AdManager::subscribe() {
  auto self = std::static_pointer_cast<AdManager>(sharedFromThis());
  addEventListener(GET_DATA_SUCCESS, Listener::bind(self, &AdManager::onDataSuccess));
  // Kept in a member because onAddedToStage needs the same reference to remove the listener.
  addedListener_ = Listener::bind(self, &AdManager::onAddedToStage);
  addEventListener(Event::ADDED_TO_STAGE, addedListener_);
}

std::shared_ptr<AdManager> AdManager::instance() { return statics().instance.lock(); }

std::shared_ptr<AdManager> AdManager::managerFor(const std::string& id) {
  auto found = statics().serverControlled.find(id);
  // Null stands both for an id that was not registered and for a manager that is gone.
  return found == statics().serverControlled.end() ? nullptr : found->second.lock();
}

bool AdManager::useVideo() { return statics().useVideo; }
bool AdManager::interstitialAvailable() { return statics().interstitialAvaiable; }
bool AdManager::bannerDisabled() { return statics().bannerDisabled; }

void AdManager::show(const std::string& id, const std::string& type) {
  if (type != INTERSTITIAL) return;
  if (auto manager = managerFor(id.empty() ? managedId() : id)) manager->showInterstitial();
}

void AdManager::moregames() {
  if (auto manager = managerFor(managedId())) manager->requestMoreGames();
}

void AdManager::preferVideo() { statics().useVideo = true; }

// This only blocks later showings: a banner already up stays until it is hidden.
void AdManager::disableBanner() { statics().bannerDisabled = true; }

void AdManager::enableBanner() {
  // The flag is read when the banner's delay ends, so a disableBanner in the meantime still holds
  // the banner back.
  statics().bannerDisabled = false;
  runBanner();
}

void AdManager::runBanner(const std::string& bannerH, const std::string& bannerV) {
  // This reaches the manager created last, whereas show looks one up by its id.
  if (auto manager = instance()) manager->runOwnBanner(bannerH, bannerV);
}

void AdManager::hideBanner() {
  if (auto manager = instance()) manager->hideOwnBanner();
}

AdManager::Value AdManager::entry(const std::string& network) const {
  auto found = adConfig_.find(network);
  return found == adConfig_.end() ? Value() : found->second;
}

bool AdManager::bannerPending() const {
  return showBannerT_ && runtime::system::FrameLoop::current().timers().isPending(*showBannerT_);
}

void AdManager::onAddedToStage(Event&) {
  // Removed on the first arrival, so taking the manager off the stage and adding it again doesn't
  // request the configuration twice.
  removeEventListener(Event::ADDED_TO_STAGE, addedListener_);
  addedListener_ = nullptr;
  if (auto* stage = this->stage()) {
    stageRef_ = stage->sharedFromThis();
    showAdListener_ = Listener::create([](Event& event) {
      // The event's text is the id, so the manager it names is shown, whichever one is listening.
      if (auto* text = dynamic_cast<TextEvent*>(&event)) show(text->text);
    });
    stage->addEventListener(SHOW_AD, showAdListener_);
  }
  debug("loadAdconfig!!!!!!!!!!");
  // A weak reference lets the manager go while the load runs; a reply that comes later is dropped.
  // The factory passed below makes the resource an AdConfig, which onConfig casts back to.
  std::weak_ptr<AdManager> weak = std::static_pointer_cast<AdManager>(sharedFromThis());
  resources::ResManager::getResAsync(
      adId_,
      [weak](const std::shared_ptr<resources::Res>& res) {
        if (auto self = weak.lock()) self->onConfig(res);
      },
      resources::ResLoaderNames::DoubleThreading,
      [](const std::string& path) { return std::make_shared<AdConfig>(path); });
}

void AdManager::onConfig(const std::shared_ptr<resources::Res>& res) {
  auto config = std::dynamic_pointer_cast<AdConfig>(res);
  // A resource that is missing or of another type becomes an empty value, which apply records as
  // BAD_REPLY.
  apply(config ? config->json : Value());
}

void AdManager::apply(const Value& reply) {
  if (!reply.isMap()) {
    errorCode_ = BAD_REPLY;
    debug("[AdManager] the ad configuration is not an object");
    return;
  }
  const Value::Map& fields = *reply.asMap();
  auto code = fields.find("errorCode");
  if (code == fields.end() || code->second.isNone()) {
    errorCode_ = 0;
  } else if (code->second.isNumeric()) {
    errorCode_ = static_cast<int>(code->second.toInteger());
  } else {
    errorCode_ = BAD_REPLY;
  }
  // Stopping here leaves the networks untouched and GET_DATA_SUCCESS unsent, so neither caching
  // nor the banner starts from this reply.
  if (errorCode_ != 0) return;
  auto result = fields.find("result");
  if (result != fields.end() && result->second.isList()) {
    for (const Value& element : *result->second.asList()) {
      const std::string adtype = field(element, "adtype");
      // Entries are stored by adtype, the name entry looks them up by; a later element with the
      // same adtype replaces an earlier one.
      if (!adtype.empty()) adConfig_[adtype] = element;
    }
  }
  // Set before the networks are set up and before GET_DATA_SUCCESS leads to the first ad requests.
  // Anything but "0" counts as child-directed, an empty setting included.
  runtime::extensions::AdNetwork::setAudience(GameInfo::host().childDirected != "0",
                                              GameInfo::host().maxAdContentRating);
  if (shell::settings::SystemUtil::isCN()) {
    setUpBaidu();
  } else if (AdMob::instance().isSupported()) {
    setUpAdMob();
  }
  // Sent even if the setup has just recorded NO_BANNER_KEY; the handlers test errorCode_
  // themselves.
  dispatchEvent(Event(GET_DATA_SUCCESS));
}

void AdManager::setUpAdMob() {
  mode_ = ADMOB;
  const std::string key = field(entry(ADMOB), "bannerKey");
  // A missing banner key turns off interstitials too, because cacheInterstitial and
  // showInterstitial test the same error code. setUpBaidu follows the same rule.
  if (key.empty()) {
    errorCode_ = NO_BANNER_KEY;
    return;
  }
  AdMob::instance().init(key);
  listenTo(AdMob::instance(), &AdManager::onAdMobEvent);
}

AdNetwork* AdManager::network(const std::string& adtype) {
  if (adtype == ADMOB) return &AdMob::instance();
  if (adtype == BAIDU) return &Baidu::instance();
  return nullptr;
}

void AdManager::listenTo(AdNetwork& network, void (AdManager::*handler)(Event&)) {
  networkListener_ = Listener::bind(std::static_pointer_cast<AdManager>(sharedFromThis()), handler);
  // One listener serves the network's whole set of event types, and the handler tells them apart
  // by type.
  for (const std::string& type : network.eventTypes()) {
    network.addEventListener(type, networkListener_);
  }
}

void AdManager::setUpBaidu() {
  mode_ = BAIDU;
  const Value config = entry(BAIDU);
  const std::string key = field(config, "bannerKey");
  if (key.empty()) {
    errorCode_ = NO_BANNER_KEY;
    return;
  }
  Baidu::instance().setKeys(key, field(config, "sspBannerKey"), field(config, "sspInterstitialKey"),
                            field(config, "sspVidoKey"));
  listenTo(Baidu::instance(), &AdManager::onBaiduEvent);
}

void AdManager::onDataSuccess(Event&) {
  if (autoCache) cacheInterstitial();
  runOwnBanner();
}

void AdManager::runOwnBanner(const std::string& bannerH, const std::string& bannerV) {
  debug(">>>>>>>>>>>>>>>>runbanner!!!!_errorCode:" + std::to_string(errorCode_) +
        ">>>>>>>>>>>>>>>>>>>>>");
  // A default that is still empty takes the first position passed and keeps it for later calls
  // without one. This comes before the error check, so the position is kept even when nothing is
  // shown now.
  if (defaultBH_.empty()) defaultBH_ = bannerH;
  if (defaultBV_.empty()) defaultBV_ = bannerV;
  if (errorCode_ != 0) return;
  hideOwnBanner();
  auto& timers = runtime::system::FrameLoop::current().timers();
  // Cancelling the earlier timer means that several calls within the delay lead to one banner, at
  // the last positions given.
  if (showBannerT_) timers.cancel(*showBannerT_);
  const std::string h = bannerH.empty() ? defaultBH_ : bannerH;
  const std::string v = bannerV.empty() ? defaultBV_ : bannerV;
  std::weak_ptr<AdManager> weak = std::static_pointer_cast<AdManager>(sharedFromThis());
  showBannerT_ = timers.setTimeout(BANNER_DELAY_MS, [weak, h, v] {
    if (auto self = weak.lock()) {
      // Cleared before showing, so bannerPending is already false while showBannerC runs.
      self->showBannerT_.reset();
      self->showBannerC(h, v);
    }
  });
}

void AdManager::showBannerC(const std::string& h, const std::string& v) {
  // Tested when the delay is over, since the banner may have been disabled or an error recorded
  // after scheduling.
  if (statics().bannerDisabled || errorCode_ != 0 || !mode_ ||
      !GameInfo::host().bannerAvaliable()) {
    return;
  }
  Value config = entry(*mode_);
  debug(">>>>>>>>>>>>>>>>runbanner!!!!conf" + describe(config) + "|mode:" + *mode_ +
        "adtype:" + field(config, "adtype") + ">>>>>>>>>>>>>>>>>>>>>");
  if (!config.isMap()) return;
  // The app's own position overrides the server's.
  if (!h.empty()) (*config.asMap())["bannerH"] = h;
  if (!v.empty()) (*config.asMap())["bannerV"] = v;
  // Both 0 and 1 suppress the banner; 2 is the lowest value that shows it. A missing field counts
  // as 0.
  if (percent(config, "bannerPercent") <= 1) return;
  std::string size = field(config, "bannerType");
  if (size.empty()) size = BANNER;
  const std::string bannerH = field(config, "bannerH");
  const std::string bannerV = field(config, "bannerV");
  const std::string adtype = field(config, "adtype");
  // The entry's adtype decides the network, and an unknown one gives null, which ends the showing
  // here.
  AdNetwork* const shown = network(adtype);
  if (!shown || !shown->supported()) return;
  if (adtype == ADMOB) {
    AdMob& admob = AdMob::instance();
    debug("bannerType2: " + size);
    admob.showBanner(size, bannerH, bannerV, 0, 0);
    if (admob.isInterstitialReady()) admob.showPendingInterstitial();
  } else {
    Baidu& baidu = Baidu::instance();
    debug("showBaiduBanner: " + size + ":" + bannerH + ":" + bannerV);
    // The position name joins a vertical prefix and the horizontal part: TOP with "LEFT" gives
    // "TOP_LEFT", and CENTER turns into "MIDDLE_". Any other vertical value shows no banner.
    std::string prefix;
    if (bannerV == TOP) prefix = "TOP_";
    if (bannerV == CENTER) prefix = "MIDDLE_";
    if (bannerV == BOTTOM) prefix = "BOTTOM_";
    if (prefix.empty()) return;
    baidu.showBanner(size, prefix + bannerH);
  }
}

void AdManager::hideOwnBanner() {
  try {
    // Without a mode or a stored entry there is no network, and hiding does nothing. That lets
    // runOwnBanner call this before the first banner.
    AdNetwork* const shown = mode_ ? network(field(entry(*mode_), "adtype")) : nullptr;
    if (shown && shown->supported()) shown->takeDownBanner();
  } catch (const std::exception&) {
    // Hiding is best effort: a network that fails here has no banner worth keeping.
  }
}

void AdManager::cacheInterstitial() {
  if (errorCode_ != 0 || !mode_) return;
  Statics& state = statics();
  // Any mode other than Baidu's caches with AdMob.
  const std::string cacheMode = *mode_ == BAIDU ? BAIDU : ADMOB;
  // The result can't be null here, since cacheMode is one of the two names that network knows.
  cachingNetwork_ = network(cacheMode);
  if (state.interstitialAvaiable && cachingNetwork_->supported()) {
    // Cleared before the load starts, so another call doesn't load again until a dismissal sets
    // the flag. The flag is shared, so this holds across managers.
    state.interstitialAvaiable = false;
    cachingNetwork_->loadFullScreen(field(entry(cacheMode), "interstitialKey"));
  }
}

void AdManager::showLater(std::function<void()> show) {
  // The sound stops at once, so it is already paused when the ad opens after the delay.
  services::SoundManager::pause();
  runtime::system::FrameLoop::current().timers().setTimeout(SHOW_DELAY_MS, std::move(show));
}

void AdManager::showInterstitial() {
  if (errorCode_ != 0 || !mode_) return;
  const Value config = entry(*mode_);
  if (field(config, "interstitialKey").empty()) return;
  const int p = percent(config, "interstitialPercent");
  if (p <= 0) return;
  // The percentages add up across calls: from a count of 0, a percent of 40 gives 40, 80 and 120,
  // so the third call is the first to pass.
  currentCount_ += p;
  if (currentCount_ < 100) return;
  // The networks are the program's singletons: a show 500 ms later still finds its network.
  AdNetwork* const cached = cachingNetwork_;
  // If no ad is ready, nothing is scheduled and the sound keeps playing.
  if (cached && cached->supported() && cached->fullScreenReady()) {
    showLater([cached] { cached->showFullScreen(); });
  }
}

void AdManager::requestMoreGames() {
  // The request goes out as a stage event; off the stage it is dropped.
  if (auto* stage = this->stage()) stage->dispatchEvent(Event(SHOW_CROSS_PROMOTION));
}

void AdManager::fail(const std::string& line) {
  debug(line);
  dispatchEvent(Event(GET_AD_FAIL));
}

void AdManager::onAdMobEvent(Event& event) {
  const std::string& type = event.type();
  if (type == AdMob::FAILED_TO_RECEIVE_AD) {
    auto* text = dynamic_cast<TextEvent*>(&event);
    fail("获得google广告失败：" + (text ? text->text : std::string()));
  } else if (type == AdMob::DISMISS_SCREEN) {
    onInterstitialDismissEvent();
  } else {
    debug(eventText(event));
  }
}

void AdManager::onBaiduEvent(Event& event) {
  const std::string& type = event.type();
  if (type == Baidu::INTERSTITIAL_FAILED) {
    fail("获得baidu全屏广告失败：" + eventText(event));
  } else if (type == Baidu::BANNER_FAILED) {
    fail("获得baidu banner广告失败：" + eventText(event));
  } else if (type == Baidu::INTERSTITIAL_DISMISS) {
    onInterstitialDismissEvent();
  } else {
    debug("onBaiduAdEvent:" + eventText(event));
  }
}

void AdManager::onInterstitialDismissEvent() {
  debug("onInterstitialDismissEvent");
  if (!autoCache) return;
  // Set before the deferred call, because cacheInterstitial loads nothing while the flag is false.
  statics().interstitialAvaiable = true;
  std::weak_ptr<AdManager> weak = std::static_pointer_cast<AdManager>(sharedFromThis());
  resources::callLater([weak] {
    // Resuming stands outside the check below, so the sound returns even if the manager is gone by
    // then.
    services::SoundManager::resume();
    if (auto self = weak.lock()) self->cacheInterstitial();
  });
}

}  // namespace kit::ads

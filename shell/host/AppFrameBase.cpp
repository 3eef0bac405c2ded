/*
 * Carries the host frame from construction to exit. The constructor fills the bridge and waits for
 * the stage; once there, the frame hooks the application's events, sets the scaling, creates the
 * ad manager and requests the cross-promotion list. That list arrives later in fillCrossAd, which
 * builds the window and sets canShowPromo_, the flag that decides what a press of the back key
 * does. Code outside reaches the latest frame through a weak reference in the services context, so
 * screenshots and lookups must cope with null.
 */
#include "shell/host/AppFrameBase.h"

#include <climits>

#include "kit/ads/AdManager.h"
#include "kit/promotion/CPConfigNative.h"
#include "kit/promotion/CrossPromotionWindow.h"
#include "kit/promotion/GiftBox.h"
#include "kit/promotion/Managed.h"
#include "kit/services/ServerEvent.h"
#include "kit/services/ServerMgr.h"
#include "kit/services/SoundManager.h"
#include "kit/services/VirtualCrossController.h"
#include "resources/Res.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "resources/StringUtil.h"
#include "resources/i18n.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/TextEvent.h"
#include "runtime/extensions/AdNetwork.h"
#include "runtime/net/UrlEncoding.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/system/ApplicationDescriptor.h"
#include "runtime/system/DialogEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/SDKAPI.h"
#include "shell/log/debug.h"
#include "shell/settings/DebugBuild.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/Screen.h"
#include "shell/settings/SystemUtil.h"

namespace shell::host {

using runtime::events::Event;
using runtime::events::KeyboardEvent;
using runtime::events::Listener;
using runtime::system::NativeApplication;
using shell::settings::GameInfo;

namespace {

struct Statics {
  // Weak, so that this entry never keeps a frame alive: once the last owner lets go, instance()
  // returns null.
  std::weak_ptr<AppFrameBase> instance;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

}  // namespace

// The listener is bound through lifetime_ because no shared pointer owns the object during
// construction, so sharedFromThis() cannot be used yet. INT_MIN puts this handler behind listeners
// of higher priority, such as the one frame02 adds afterwards with the default priority.
AppFrameBase::AppFrameBase() {
  SDKAPI::setup();
  addedListener_ = Listener::bind(lifetime_, this, &AppFrameBase::addedToStageHandler);
  addEventListener(Event::ADDED_TO_STAGE, addedListener_, false, INT_MIN);
}

// The application object outlives the frame, so its listeners must be taken off here. A frame that
// never reached a stage has an empty list and removes nothing.
AppFrameBase::~AppFrameBase() {
  auto app = NativeApplication::instance();
  for (const auto& [type, listener] : appListeners_) app->removeEventListener(type, listener);
}

std::shared_ptr<AppFrameBase> AppFrameBase::instance() { return statics().instance.lock(); }

void AppFrameBase::prepareOn(runtime::display::Stage& stage) {
  shell::settings::Screen::initialize(stage);
  GameInfo::host().setDebug(shell::settings::DebugBuild::isOn());
}

void AppFrameBase::makeInstance(const std::shared_ptr<AppFrameBase>& frame) {
  statics().instance = frame;
}

std::shared_ptr<runtime::display::BitmapData> AppFrameBase::screenshot() {
  auto frame = instance();
  return frame ? frame->getScreenBmpdata() : nullptr;
}

void AppFrameBase::gameReady() {
  if (auto* stage = this->stage()) stage->dispatchEvent(Event(GAME_READY, true));
}

void AppFrameBase::gameFailed(const std::string& name) {
  if (auto* stage = this->stage()) {
    stage->dispatchEvent(runtime::events::TextEvent(GAME_FAILED, true, false, name));
  }
}

// The values fill {0} to {4} in order: managed id, system, language, version, channel. Each is
// encoded on its own, so that a "&" inside a channel name becomes "%26" instead of starting a new
// parameter. Without a managed id the query begins "?i=&o=".
std::string AppFrameBase::crossPromotionUrl() {
  using runtime::net::UrlEncoding;
  const GameInfo& info = GameInfo::host();
  return info.publisherBase +
         resources::StringUtil::substitute(
             CP_PATH, {UrlEncoding::encodeComponent(info.managedID().value_or("")),
                       UrlEncoding::encodeComponent(runtime::system::RuntimeFacts::os()),
                       UrlEncoding::encodeComponent(runtime::system::RuntimeFacts::language()),
                       UrlEncoding::encodeComponent(
                           runtime::system::ApplicationDescriptor::currentVersionNumber()),
                       UrlEncoding::encodeComponent(info.pubChannel)});
}

// Removing the listener first makes this set-up run once, even if the frame is later taken off the
// stage and added again. The "trackView" call throws when the name holds no function;
// SDKAPI::setup in the constructor has already made the host's names if no bridge was in effect.
void AppFrameBase::addedToStageHandler(Event&) {
  removeEventListener(Event::ADDED_TO_STAGE, addedListener_);
  auto self = std::static_pointer_cast<AppFrameBase>(sharedFromThis());
  KitGlobals::call("trackView", {runtime::value::Value("gameload")});
  if (GameInfo::host().isDebug() && shell::settings::SystemUtil::platform() != "IOS") {
    photoKeyListener_ = Listener::bind(self, [](AppFrameBase& frame, Event& event) {
      if (static_cast<KeyboardEvent&>(event).keyCode == PHOTO_KEY) frame.getPhotoHandler();
    });
    stage()->addEventListener(KeyboardEvent::KEY_UP, photoKeyListener_);
    photoRequestListener_ =
        Listener::bind(self, [](AppFrameBase& frame, Event&) { frame.getPhotoHandler(); });
    kit::services::ServerMgr::getInstance()->addEventListener(kit::services::ServerEvent::PHOTO,
                                                              photoRequestListener_);
  }
  listenToApplication();
  setupStage();
  initializeAd();
  initializeJoyPad();
}

void AppFrameBase::listenToApplication() {
  auto self = std::static_pointer_cast<AppFrameBase>(sharedFromThis());
  auto app = NativeApplication::instance();
  // The pairs are kept because removal needs the same listener objects that were added; the
  // destructor walks this list.
  appListeners_ = {
      {Event::ACTIVATE, Listener::bind(self, &AppFrameBase::onActive)},
      {Event::DEACTIVATE, Listener::bind(self, &AppFrameBase::onDeactive)},
      {KeyboardEvent::KEY_DOWN, Listener::bind(self, &AppFrameBase::handleKeys)},
  };
  for (const auto& [type, listener] : appListeners_) app->addEventListener(type, listener);
}

// An unset scale mode counts as "exactFit", which aligns to "TL". "showAll" gives an empty
// alignment, and a mode not named here, such as "noBorder", gives "T".
void AppFrameBase::setupStage() {
  auto* stage = this->stage();
  const std::string mode = GameInfo::host().scaleMode.value_or("exactFit");
  stage->setScaleMode(mode);
  // The whole design shown: centred both ways, its scenery filling the screen's spare sides.
  stage->setAlign(mode == "exactFit" || mode == "noScale" ? "TL" : mode == "showAll" ? "" : "T");
}

void AppFrameBase::initializeAd() {
  auto* stage = this->stage();
  runtime::extensions::AdNetwork::setStage(
      std::static_pointer_cast<runtime::display::Stage>(stage->sharedFromThis()));
  const GameInfo& info = GameInfo::host();
  adManager_ = kit::ads::AdManager::create(info.managedID().value_or(""), info.AD_provider);
  addChild(adManager_);
  auto self = std::static_pointer_cast<AppFrameBase>(sharedFromThis());
  stageListener_ = Listener::bind(self, &AppFrameBase::crossPromotionHandler);
  stage->addEventListener(kit::ads::AdManager::SHOW_CROSS_PROMOTION, stageListener_);
  addCrossAds();
}

void AppFrameBase::addCrossAds() { loadCP(crossPromotionUrl()); }

// The callback holds the frame weakly: a request still running does not prolong the frame's life,
// and a list arriving after the frame has gone is dropped. The last argument makes the resource
// object that will hold the list, which createPromotionWindow later casts to read its entries.
void AppFrameBase::loadCP(const std::string& url) {
  std::weak_ptr<AppFrameBase> weak = std::static_pointer_cast<AppFrameBase>(sharedFromThis());
  resources::ResManager::getResAsync(
      url,
      [weak](const std::shared_ptr<resources::Res>& res) {
        if (auto self = weak.lock()) self->fillCrossAd(res);
      },
      resources::ResLoaderNames::DoubleThreading,
      [](const std::string& path) {
        return std::make_shared<kit::promotion::CPConfigNative>(path);
      });
}

// The enabled flag is set before both updateAll calls, and the window is stored before
// canShowPromo_ turns true, so a back key press never finds the flag set ahead of the window.
void AppFrameBase::fillCrossAd(const std::shared_ptr<resources::Res>& res) {
  shell::log::debug("fill");
  GameInfo::host().cpEnabled = true;
  kit::promotion::Managed::updateAll(true);
  kit::promotion::GiftBox::updateAll(true);
  window_ = createPromotionWindow(res);
  canShowPromo_ = true;
}

std::shared_ptr<runtime::display::DisplayObject> AppFrameBase::createPromotionWindow(
    const std::shared_ptr<resources::Res>& res) {
  auto window = std::make_shared<kit::promotion::CrossPromotionWindow>();
  // A null result or one of another type makes the cast yield null, and the window then gets an
  // empty list of entries.
  auto config = std::dynamic_pointer_cast<kit::promotion::CrossPromotionConfig>(res);
  window->setDataProvider(config ? config->dataProvider
                                 : std::vector<kit::promotion::CrossPromotionWindow::Entry>());
  return window;
}

// Does nothing before the list has arrived, off the stage, or when a subclass's
// createPromotionWindow returned some other kind of display object.
void AppFrameBase::showPromotion() {
  auto* stage = this->stage();
  auto window = std::dynamic_pointer_cast<kit::promotion::CrossPromotionWindow>(window_);
  if (!window || !stage) return;
  stage->addChild(window);
  window->show();
}

void AppFrameBase::crossPromotionHandler(Event&) { showPromotion(); }

// Runs at stage entry and again from frame02::loadHandler. The second call returns at once if the
// pad exists, but still makes it if the setting became "1" in between. Any text other than "1"
// leaves the pad off.
void AppFrameBase::initializeJoyPad() {
  if (GameInfo::host().joyPadEnabled != "1" || joypad_) return;
  // Both starts share one controller, so that disabling it leaves no live pad behind.
  joypad_ = kit::services::VirtualCrossController::create();
  kit::services::VirtualCrossController::setupStyle(GameInfo::host().joyPadSettings);
  stage()->addChild(joypad_);
}

void AppFrameBase::handleKeys(KeyboardEvent& event) {
  if (event.keyCode != NativeApplication::BACK_KEY) return;
  // Stops the system's own back action, which could otherwise close the app before onUserPressBack
  // has decided what to do.
  event.preventDefault();
  onUserPressBack();
}

// With the list loaded, the first press shows the promotion and sets canExit_; the second press
// and later ones open the exit dialog. If the list is not there yet, the dialog opens without
// setting canExit_, so the first press after the list arrives still shows the promotion.
void AppFrameBase::onUserPressBack() {
  if (canShowPromo_ && !canExit_) {
    showPromotion();
    canExit_ = true;
    return;
  }
  showExitDialog();
}

void AppFrameBase::showExitDialog() {
  auto dialog = runtime::system::NativeDialog::show(
      resources::i18n("退出游戏"), resources::i18n("确认要退出游戏么？"),
      {resources::i18n("确定"), resources::i18n("取消")});
  std::weak_ptr<AppFrameBase> weak = std::static_pointer_cast<AppFrameBase>(sharedFromThis());
  // Index 0 is the confirm button, so the order of the labels above must stay in step with this
  // test; cancel has index 1 and does nothing. The frame owns the dialog through exitDialogs_, so
  // a strong capture here could form an ownership cycle.
  dialog->addEventListener(runtime::system::DialogEvent::SELECT, [weak](Event& event) {
    auto self = weak.lock();
    if (self && static_cast<runtime::system::DialogEvent&>(event).index == 0) self->exit();
  });
  exitDialogs_.push_back(dialog);
}

void AppFrameBase::exit() {
  auto app = NativeApplication::instance();
  app->setSystemIdleMode(NativeApplication::IdleMode::NORMAL);
  app->exit(0);
}

void AppFrameBase::onActive(Event&) { kit::services::SoundManager::resume(); }

// Sound stays paused until onActive resumes it. notifyTomorrow is an empty hook here, left for
// subclasses to override.
void AppFrameBase::onDeactive(Event&) {
  kit::services::SoundManager::pause();
  notifyTomorrow();
}

std::shared_ptr<runtime::display::BitmapData> AppFrameBase::getScreenBmpdata() {
  using shell::settings::Screen;
  auto* stage = this->stage();
  if (!stage) return nullptr;
  auto picture = std::make_shared<runtime::display::BitmapData>(
      Screen::STAGE_WIDTH, Screen::STAGE_HEIGHT, false, 0xFF000000);
  runtime::geom::Matrix matrix;
  // Each axis has its own factor: a design 800 wide on a stage 1600 wide gives 0.5. The picture
  // thus has the design size whatever the window's size, stretched if the proportions differ. The
  // casts keep the division fractional.
  matrix.scale(static_cast<double>(Screen::STAGE_WIDTH) / stage->stageWidth(),
               static_cast<double>(Screen::STAGE_HEIGHT) / stage->stageHeight());
  picture->draw(*stage, matrix, true);
  return picture;
}

// The id goes in front of the PNG bytes, which run to the end of the body without a length written
// for them. An unset id is sent as empty text, so the order of the fields stays the same.
void AppFrameBase::getPhotoHandler() {
  auto picture = getScreenBmpdata();
  if (!picture) return;
  const std::vector<std::uint8_t> png = runtime::render::PngEncoder::encode(picture->image());
  runtime::value::ByteArray body;
  body.writeUTF(GameInfo::host().app_id.value_or(""));
  body.writeBytes(png);
  kit::services::ServerMgr::getInstance()->save(body);
}

}  // namespace shell::host

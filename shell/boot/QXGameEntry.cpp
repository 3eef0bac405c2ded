/*
 * Drives the start-up screen from the moment the entry reaches the stage until the host frame
 * takes over. Being added puts up a white background and loads the intro, whose last frame shows
 * the loading text and waits. Separately, boot loads the manifest, if one is installed, and then
 * creates the host frame. The intro leaves only when two flags are both set, the animation's end
 * and the game-ready event, in whichever order they come. Failures of the manifest, of its entries
 * or of the game all end in stopStartup.
 */
#include "shell/boot/QXGameEntry.h"

#include "kit/analytics/SimpleAnalysis.h"
#include "kit/analytics/Tracker.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "resources/StringUtil.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/ErrorEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/TextEvent.h"
#include "runtime/events/UncaughtErrorSink.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/boot/GameConfig.h"
#include "shell/log/debug.h"
#include "shell/settings/DebugBuild.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/Screen.h"

namespace shell::boot {

namespace {

using runtime::events::Event;
using runtime::events::Listener;
using settings::Screen;

// A std::invalid_argument from either call counts as "not there", so boot goes on to the host
// frame without a manifest instead of throwing.
bool installedFileExists(const std::string& name) {
  try {
    return runtime::system::Files::exists(runtime::system::Files::inInstallDirectory(name));
  } catch (const std::invalid_argument&) {
    return false;
  }
}

}  // namespace

// Static, so it keeps the clip alive after the entry that loaded it is gone, and a later load
// replaces it.
std::shared_ptr<runtime::display::MovieClip> QXGameEntry::videoObj;

QXGameEntry::QXGameEntry(runtime::display::Stage& stage,
                         std::shared_ptr<const runtime::module::Package::Bytes> videoClass)
    : AppBase(stage), videoClass_(std::move(videoClass)) {
  // Bound to lifetime_ because shared_from_this() cannot be used in a constructor: no shared_ptr
  // owns the object yet. The other listeners are bound later, through the shared pointer.
  addedToStage_ = Listener::bind(lifetime_, [this](Event&) { onAddedToStage(); });
  addEventListener(Event::ADDED_TO_STAGE, addedToStage_);
}

QXGameEntry::~QXGameEntry() {
  // Both are null when the entry was never put on the stage, since onAddedToStage creates them.
  if (gameReadyListener_) entryStage().removeEventListener(GAME_READY, gameReadyListener_);
  if (gameFailedListener_) entryStage().removeEventListener(GAME_FAILED, gameFailedListener_);
}

void QXGameEntry::onAddedToStage() {
  // Taken off first, so that adding the entry to the stage again does not repeat the set-up.
  removeEventListener(Event::ADDED_TO_STAGE, addedToStage_);
  runtime::display::Stage& stage = entryStage();
  auto self = std::static_pointer_cast<QXGameEntry>(shared_from_this());
  gameReadyListener_ =
      Listener::bind(self, [](QXGameEntry& entry, Event&) { entry.removeIntro(); });
  stage.addEventListener(GAME_READY, gameReadyListener_);
  // The host frame has said why; the start-up stops on the loading screen.
  gameFailedListener_ = Listener::bind(self, [](QXGameEntry& entry, Event& event) {
    entry.stopStartup(static_cast<runtime::events::TextEvent&>(event).text);
  });
  stage.addEventListener(GAME_FAILED, gameFailedListener_);
  Screen::initialize(stage);

  bgShape_ = std::make_shared<runtime::display::Shape>();
  bgShape_->setName("bgShape");
  bgShape_->graphics().beginFill(0xFFFFFF);
  bgShape_->graphics().drawRect(0, 0, Screen::STAGE_WIDTH, Screen::STAGE_HEIGHT);
  bgShape_->graphics().endFill();
  stage.addChild(bgShape_);

  if (resources::StringUtil::toLower(runtime::system::RuntimeFacts::os()).find("win") ==
      std::string::npos) {
    kit::analytics::Tracker::initialize(settings::GameInfo::host().gaTrackingId);
  }
  settings::GameInfo::host().setDebug(settings::DebugBuild::isOn());
  // Without intro bytes videoContainer_ stays null, which removeIntro and stopStartup check for.
  // The stage listeners are already on, so game-ready still clears the background.
  if (!videoClass_) return;

  videoContainer_ = std::make_shared<runtime::display::Sprite>();
  videoContainer_->setName("videoContainer");
  introLoader_ = std::make_shared<runtime::module::ModuleLoader>();
  introLoaded_ = Listener::bind(self, [](QXGameEntry& entry, Event&) { entry.onIntroLoaded(); });
  introFailed_ = Listener::bind(self, [](QXGameEntry&, Event& event) {
    runtime::events::UncaughtErrorSink::report(
        static_cast<runtime::events::ErrorEvent&>(event).text);
  });
  introLoader_->addEventListener(Event::COMPLETE, introLoaded_);
  introLoader_->addEventListener(runtime::events::IOErrorEvent::IO_ERROR, introFailed_);
  introLoader_->load("intro", videoClass_);
}

void QXGameEntry::onIntroLoaded() {
  videoObj = std::dynamic_pointer_cast<runtime::display::MovieClip>(introLoader_->content());
  introLoader_.reset();
  // Content that is not a MovieClip makes the cast give null. The container then never reaches the
  // stage and onPreloadVideoLoaded is not called.
  if (!videoObj) {
    runtime::events::UncaughtErrorSink::report("the intro module has no clip as its root");
    return;
  }
  videoObj->gotoAndPlay(1);
  onPreloadVideoLoaded();
  auto self = std::static_pointer_cast<QXGameEntry>(shared_from_this());
  // The script is stored in a clip that the static videoObj keeps alive, so a strong reference
  // here would keep the entry alive too.
  std::weak_ptr<QXGameEntry> weak = self;
  videoObj->addFrameScript(videoObj->totalFrames(), [weak] {
    if (auto entry = weak.lock()) entry->onLastFrame();
  });
  videoContainer_->addChild(videoObj);
  runtime::display::Stage& stage = entryStage();
  stage.addChild(videoContainer_);
  // Measured once the clip is in the container, in whose coordinates the area is given.
  // Subtracting area.x undoes the picture's own offset: on a stage 800 wide, a picture 600 wide
  // starting at -100 puts the container at 100 + 100 = 200, so the picture's left edge lands at
  // 100.
  const runtime::geom::Rectangle area = introArea();
  videoContainer_->setX((Screen::STAGE_WIDTH - area.width) / 2 - area.x);
  videoContainer_->setY((Screen::STAGE_HEIGHT - area.height) / 2 - area.y);
}

runtime::geom::Rectangle QXGameEntry::introArea() const {
  const runtime::display::DisplayObject* picture =
      videoObj ? videoObj->getChildByName("backdrop").get() : nullptr;
  if (!picture) picture = videoObj.get();
  return picture ? picture->getBounds(videoContainer_.get()) : runtime::geom::Rectangle{};
}

void QXGameEntry::onLastFrame() {
  runtime::display::Stage& stage = entryStage();
  loadingText_ = std::make_shared<runtime::display::TextField>();
  loadingText_->setName("loadingText");
  // Its format and text come before the box follows the text, so that it is laid out once.
  loadingText_->setSize(LOADING_SIZE);
  loadingText_->setText(LOADING);
  loadingText_->setAutoSize(runtime::display::TextField::AutoSize::LEFT);
  stage.addChild(loadingText_);
  loadingText_->setX((stage.fullScreenWidth() - loadingText_->width()) / 2);
  const runtime::geom::Rectangle area = introArea();
  loadingText_->setY(videoContainer_->y() + area.y + area.height - 100);
  // A clip left playing would loop back to this frame and add a second loading text.
  videoObj->stop();
  animationEnd_ = true;
  // The game was ready before the animation ended: that earlier call cleared the background but
  // left the intro playing. animationEnd_ must be set by now, or the container would stay again.
  if (gameReady_) removeIntro();
  onVideoLastFrame();
}

void QXGameEntry::removeIntro() {
  gameReady_ = true;
  runtime::display::Stage& stage = entryStage();
  // The stage() test makes a repeated call skip this block, so the analytics are set once per
  // removal.
  if (animationEnd_ && videoContainer_ && videoContainer_->stage()) {
    stage.removeChild(videoContainer_.get());
    const std::string id = settings::GameInfo::host().managedID().value_or("");
    kit::analytics::SimpleAnalysis::getInstance().setAnalytics(id, id + ".analysis");
  }
  if (bgShape_) {
    bgShape_->graphics().clear();
    if (bgShape_->parent()) bgShape_->parent()->removeChild(bgShape_.get());
    bgShape_.reset();
  }
  if (loadingText_) {
    if (loadingText_->parent()) loadingText_->parent()->removeChild(loadingText_.get());
    loadingText_.reset();
  }
}

void QXGameEntry::boot(const std::string& resTxt) {
  // A two-frame entry is first moved to frame 2, then boot runs again from a timer. By then
  // currentFrame() is no longer 1, so the second pass goes on.
  if (totalFrames() == 2 && currentFrame() == 1) {
    nextFrame();
    std::weak_ptr<QXGameEntry> weak = std::static_pointer_cast<QXGameEntry>(shared_from_this());
    runtime::system::FrameLoop::current().timers().setTimeout(10, [weak, resTxt] {
      if (auto entry = weak.lock()) entry->boot(resTxt);
    });
    return;
  }
  log::debug("cannot use settimeout?");
  if (resTxt.empty() || !installedFileExists(resTxt)) {
    createHostFrame();
    return;
  }
  std::weak_ptr<QXGameEntry> weak = std::static_pointer_cast<QXGameEntry>(shared_from_this());
  const auto manifest = resources::ResManager::getResAsync(
      resTxt,
      [weak](const std::shared_ptr<resources::Res>& res) {
        auto entry = weak.lock();
        if (!entry) return;
        // The unchecked cast relies on the factory passed below, which makes a GameConfig for this
        // path.
        int code = std::static_pointer_cast<GameConfig>(res)->errorCode;
        if (code == 0) {
          // Called without a name, boot skips the manifest branch and goes straight to the host
          // frame, so the manifest is not loaded twice.
          entry->boot();
        } else {
          log::debug("error occured when loading resources:" + std::to_string(code));
        }
      },
      resources::ResLoaderNames::DoubleThreading,
      [weak](const std::string& path) {
        auto config = std::make_shared<GameConfig>(path);
        config->onEntryFailed = [weak](const std::string& entry, const std::string& reason) {
          if (auto self = weak.lock()) self->loadFailed(entry, reason);
        };
        return config;
      });
  // Covers the manifest file itself; onEntryFailed above covers the files it lists.
  manifest->onFailure([weak, resTxt](const std::string& reason) {
    if (auto entry = weak.lock()) entry->loadFailed(resTxt, reason);
  });
}

void QXGameEntry::loadFailed(const std::string& name, const std::string& reason) {
  runtime::system::Diagnostics::report("cannot load " + name + ": " + reason +
                                       "; the start-up stops here");
  stopStartup(name);
}

void QXGameEntry::stopStartup(const std::string& name) {
  // The text field doubles as the "already stopped" flag and is never reset, so only the first
  // failure is shown and raised.
  if (loadFailedText_) return;
  runtime::display::Stage& stage = entryStage();
  loadFailedText_ = std::make_shared<runtime::display::TextField>();
  loadFailedText_->setName("loadFailedText");
  loadFailedText_->setAutoSize(runtime::display::TextField::AutoSize::LEFT);
  loadFailedText_->setSize(LOAD_FAILED_SIZE);
  loadFailedText_->setText(LOAD_FAILED + resources::StringUtil::shortened(name, 60));
  stage.addChild(loadFailedText_);
  loadFailedText_->setX((stage.fullScreenWidth() - loadFailedText_->width()) / 2);
  // Under "Loading...", which stands 100 above the intro's lower edge.
  double introBottom = Screen::STAGE_HEIGHT;
  if (videoContainer_ && videoContainer_->stage()) {
    const runtime::geom::Rectangle area = introArea();
    introBottom = videoContainer_->y() + area.y + area.height;
  }
  // With the intro's lower edge at 600, "Loading..." stands at 500 and this text at 500 + 30 * 1.5
  // = 545. With no intro on the stage, the stage's height serves as the edge.
  loadFailedText_->setY(introBottom - 100 + LOADING_SIZE * 1.5);
  // Carries the full name, while the text on screen shows a shortened one.
  stage.dispatchEvent(runtime::events::TextEvent(STARTUP_STOPPED, false, false, name));
}

// The frame is created by its class name from the current domain, and the entry keeps no reference
// to it; the two talk through events on the stage.
void QXGameEntry::createHostFrame() {
  std::shared_ptr<runtime::display::DisplayObject> frame =
      runtime::module::ApplicationDomain::current()->create(HOST_FRAME);
  entryStage().addChild(frame);
}

}  // namespace shell::boot

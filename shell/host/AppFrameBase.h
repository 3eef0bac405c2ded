#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/Lifetime.h"
#include "runtime/services/ServicesContext.h"

namespace resources {
class Res;
}
namespace runtime::system {
class NativeDialog;
}
namespace runtime::display {
class Stage;
}
namespace kit::ads {
class AdManager;
}
namespace kit::services {
class VirtualCrossController;
}

namespace shell::host {

// The kit's layer between the shell and the game content, a timeline clip: it fills the bridge
// when it is made; on the stage it sets the stage up, creates the ad manager, requests the
// cross-promotion list, and takes over activation and the device's back key with an exit
// dialog. Subclasses load the game content and raise "gameReady" once it is placed.
class AppFrameBase : public runtime::display::MovieClip {
 public:
  static constexpr const char* GAME_READY = "gameReady";
  // The game content could not be loaded: the start-up stops here.
  static constexpr const char* GAME_FAILED = "gameFailed";
  static constexpr const char* CP_PATH = "/ad/get-ad.php?i={0}&o={1}&l={2}&v={3}&c={4}";
  static constexpr std::uint32_t PHOTO_KEY = 113;  // F2

  AppFrameBase();
  ~AppFrameBase() override;

  // Makes a host frame of class T as every host frame is made: where the stage is already known
  // it first measures the screen and reads whether this is a debug build (the shell has done
  // both when it makes the frame off the stage); the new frame is the instance at once.
  template <class T>
  static std::shared_ptr<T> create(runtime::display::Stage* knownStage = nullptr) {
    if (knownStage) prepareOn(*knownStage);
    auto frame = std::make_shared<T>();
    makeInstance(frame);
    return frame;
  }

  // The screen as the host frame made last sees it; null when there is none on a stage.
  static std::shared_ptr<runtime::display::BitmapData> screenshot();
  static std::shared_ptr<AppFrameBase> instance();

  // Raises "gameReady" on the stage, bubbling.
  void gameReady();
  // Raises "gameFailed" on the stage, bubbling, a text event naming what did not load.
  void gameFailed(const std::string& name);

  bool canExit() const { return canExit_; }
  bool canShowPromo() const { return canShowPromo_; }
  const std::shared_ptr<runtime::display::DisplayObject>& window() const { return window_; }
  const std::shared_ptr<kit::ads::AdManager>& adManager() const { return adManager_; }
  // The joypad, when the settings switch it on.
  const std::shared_ptr<kit::services::VirtualCrossController>& joypad() const { return joypad_; }
  // The exit dialogs asked for so far, oldest first.
  const std::vector<std::shared_ptr<runtime::system::NativeDialog>>& exitDialogs() const {
    return exitDialogs_;
  }
  // The cross-promotion request of this device.
  static std::string crossPromotionUrl();

 protected:
  virtual void addedToStageHandler(runtime::events::Event& event);
  virtual void setupStage();
  virtual void initializeAd();
  virtual void addCrossAds();
  // Requests the cross-promotion list; fillCrossAd runs when it has arrived.
  virtual void loadCP(const std::string& url);
  virtual void fillCrossAd(const std::shared_ptr<resources::Res>& res);
  // The cross-promotion window with the list's entries.
  virtual std::shared_ptr<runtime::display::DisplayObject> createPromotionWindow(
      const std::shared_ptr<resources::Res>& res);
  virtual void showPromotion();
  virtual void crossPromotionHandler(runtime::events::Event& event);
  virtual void initializeJoyPad();
  virtual void initializeSound() {}
  virtual void handleKeys(runtime::events::KeyboardEvent& event);
  virtual void onUserPressBack();
  virtual void exit();
  virtual void onActive(runtime::events::Event& event);
  virtual void onDeactive(runtime::events::Event& event);
  virtual void notifyTomorrow() {}
  virtual void getPhotoHandler();
  virtual std::shared_ptr<runtime::display::BitmapData> getScreenBmpdata();

  void showExitDialog();

  std::shared_ptr<runtime::display::DisplayObject> window_;
  bool canExit_ = false;
  bool canShowPromo_ = false;

 private:
  static void prepareOn(runtime::display::Stage& stage);
  static void makeInstance(const std::shared_ptr<AppFrameBase>& frame);

  // The services of the context the frame was made in live as long as the frame.
  const std::shared_ptr<runtime::services::ServicesContext> services_ =
      runtime::services::ServicesContext::share();
  void listenToApplication();

  runtime::events::ListenerRef addedListener_;
  std::vector<std::pair<std::string, runtime::events::ListenerRef>> appListeners_;
  runtime::events::ListenerRef stageListener_;
  runtime::events::ListenerRef photoKeyListener_;
  runtime::events::ListenerRef photoRequestListener_;
  std::shared_ptr<kit::ads::AdManager> adManager_;
  std::shared_ptr<kit::services::VirtualCrossController> joypad_;
  std::vector<std::shared_ptr<runtime::system::NativeDialog>> exitDialogs_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace shell::host

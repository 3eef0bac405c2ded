#pragma once

#include <memory>
#include <string>

#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/module/Package.h"
#include "shell/boot/AppBase.h"

namespace runtime::display {
class Shape;
class Sprite;
class TextField;
}  // namespace runtime::display
namespace runtime::module {
class ModuleLoader;
}

namespace shell::boot {

// The shell's start-up: a white background, the intro module and its "Loading..." text, the
// "gameReady" handshake with the host frame and the boot (manifest, then the host frame).
class QXGameEntry : public AppBase {
 public:
  static constexpr const char* GAME_READY = "gameReady";
  // From the host frame, a text event naming the game content that could not be loaded.
  static constexpr const char* GAME_FAILED = "gameFailed";
  // Raised on the stage, a text event naming the file, once the start-up has stopped for good.
  static constexpr const char* STARTUP_STOPPED = "startupStopped";
  static constexpr const char* HOST_FRAME = "frame02";
  static constexpr const char* LOADING = "Loading...";
  static constexpr double LOADING_SIZE = 30;
  // Under "Loading..." when the boot stops on a file that cannot be loaded.
  static constexpr const char* LOAD_FAILED = "Could not load ";
  static constexpr double LOAD_FAILED_SIZE = 18;

  // The intro's root clip once it has loaded.
  static std::shared_ptr<runtime::display::MovieClip> videoObj;

  QXGameEntry(runtime::display::Stage& stage,
              std::shared_ptr<const runtime::module::Package::Bytes> videoClass);
  ~QXGameEntry() override;

  bool animationEnd() const { return animationEnd_; }
  bool gameReady() const { return gameReady_; }
  const std::shared_ptr<runtime::display::Shape>& bgShape() const { return bgShape_; }
  const std::shared_ptr<runtime::display::TextField>& loadingText() const { return loadingText_; }
  const std::shared_ptr<runtime::display::TextField>& loadFailedText() const {
    return loadFailedText_;
  }
  const std::shared_ptr<runtime::display::Sprite>& videoContainer() const {
    return videoContainer_;
  }

 protected:
  virtual void onPreloadVideoLoaded() {}
  virtual void onVideoLastFrame() {}
  // The last step of the start-up: the manifest's entries (when it exists), then the host frame.
  void boot(const std::string& resTxt = {});
  // A file the start-up needs failed for good, so the boot stops here: the reason is reported,
  // then the start-up stops.
  void loadFailed(const std::string& name, const std::string& reason);
  // The loading screen names the file and "startupStopped" is raised; once only.
  void stopStartup(const std::string& name);

 private:
  void onAddedToStage();
  void onIntroLoaded();
  void onLastFrame();
  void removeIntro();
  void createHostFrame();
  // The intro's own picture in the container's coordinates: its child "backdrop", around which
  // its scenery may reach as far as any screen needs; the whole intro when it has none.
  runtime::geom::Rectangle introArea() const;

  std::shared_ptr<const runtime::module::Package::Bytes> videoClass_;
  bool animationEnd_ = false;
  bool gameReady_ = false;
  std::shared_ptr<runtime::display::Shape> bgShape_;
  std::shared_ptr<runtime::display::TextField> loadingText_;
  std::shared_ptr<runtime::display::TextField> loadFailedText_;
  std::shared_ptr<runtime::display::Sprite> videoContainer_;
  std::shared_ptr<runtime::module::ModuleLoader> introLoader_;
  runtime::events::ListenerRef addedToStage_, gameReadyListener_, gameFailedListener_, introLoaded_,
      introFailed_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace shell::boot

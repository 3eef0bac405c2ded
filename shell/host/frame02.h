#pragma once

#include <memory>
#include <string>

#include "runtime/events/Lifetime.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/Package.h"
#include "shell/host/AppFrameBase.h"

namespace shell::host {

// This game's host frame: it carries the game content module, loads it on the stage at 60
// frames per second, places the content's root and raises "gameReady", or "gameFailed" when the
// content cannot be loaded.
class frame02 : public AppFrameBase {
 public:
  // The host module's data symbol holding the game content package.
  static constexpr const char* CONTENT_SYMBOL = "content";
  // The name the content is loaded and named under, in messages and on the loading screen.
  static constexpr const char* CONTENT_NAME = "game.pkg";
  static constexpr double FRAME_RATE = 60;

  frame02();
  ~frame02() override;

  // The embedded game content module; null when the host module carries none.
  const std::shared_ptr<const runtime::module::Package::Bytes>& content() const { return content_; }
  const std::shared_ptr<runtime::module::ModuleLoader>& loader() const { return loader_; }
  // The content's root once placed.
  const std::shared_ptr<runtime::display::DisplayObject>& contentRoot() const { return root_; }

 protected:
  virtual void addedToStage(runtime::events::Event& event);
  virtual void loadHandler(runtime::events::Event& event);
  virtual void loadFailed(runtime::events::Event& event);
  // Says why the content did not load and raises "gameFailed": a damaged package and a host
  // module without the content symbol stop the start-up alike.
  void contentFailed(const std::string& reason);

 private:
  std::shared_ptr<const runtime::module::Package::Bytes> content_;
  runtime::events::ListenerRef addedListener_;
  std::shared_ptr<runtime::module::ModuleLoader> loader_;
  std::shared_ptr<runtime::display::DisplayObject> root_;
  runtime::events::ListenerRef errorListener_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace shell::host

/*
 * Puts the engine's demo game on the stage and, when the settings ask for it, a joypad on top.
 * There are two loads in a row: load fetches the game's package, and its start callback adds the
 * root and then calls addJoypad, which fetches the host module for the joypad's art. Each scene
 * part is added only when its own package has loaded.
 */
#include "app/EngineDemoScene.h"

#include <stdexcept>

#include "app/ScenePackage.h"
#include "kit/services/VirtualCrossController.h"
#include "runtime/display/Stage.h"
#include "shell/settings/GameInfo.h"

namespace app {

namespace {

// The kit's joypad over the demo when the settings switch it on (joypad_enabled), so that a
// touch screen plays it too; its art comes with the host module.
void addJoypad(runtime::display::Stage& stage) {
  using kit::services::VirtualCrossController;
  // Only the exact text "1" switches the joypad on; any other value also spares the second load.
  if (shell::settings::GameInfo::host().joyPadEnabled != "1") return;
  // Static because start returns before the host module has loaded, and the loader has to stay
  // alive until then. Nobody else holds on to it.
  static std::shared_ptr<runtime::module::ModuleLoader> hostArt;
  hostArt = ScenePackage::load(
      stage, EngineDemoScene::HOST_MODULE, EngineDemoScene::FRAME_RATE,
      [](runtime::display::Stage& on, const runtime::module::ModuleLoader&) {
        auto joypad = VirtualCrossController::create();
        VirtualCrossController::setupStyle(shell::settings::GameInfo::host().joyPadSettings);
        // Added after the game's root, which start put on the stage before this load began, so the
        // joypad lies above it.
        on.addChild(joypad);
      });
}

// Any display object will do as the root here, so the content is only checked for null and not
// cast to a clip.
void start(runtime::display::Stage& stage, const runtime::module::ModuleLoader& loader) {
  const auto root = loader.content();
  if (!root) throw std::runtime_error(std::string(EngineDemoScene::PACKAGE) + " has no root clip");
  root->setName("engineDemo");
  stage.addChild(root);
  addJoypad(stage);
}

}  // namespace

std::shared_ptr<runtime::module::ModuleLoader> EngineDemoScene::load(
    runtime::display::Stage& stage) {
  return ScenePackage::load(stage, PACKAGE, FRAME_RATE, start);
}

// The waits carry bounds, so a screen that never appears fails the run instead of hanging it. The
// drag ends at stage point 540, 460 after 12 steps.
const char* EngineDemoScene::autoplayScript() {
  return "until //next_button visible within 3000\n"
         "frames 2\n"
         "shot 01-rehearsal\n"
         "key RIGHT\n"
         "key RIGHT\n"
         "key A\n"
         "frames 12\n"
         "shot 02-rehearsal-twirl\n"
         "move //next_button\n"
         "frames 1\n"
         "shot 03-next-over\n"
         "tap //next_button\n"
         "frames 20\n"
         "shot 04-veil\n"
         "until //star_item visible within 3000\n"
         "frames 30\n"
         "shot 05-garden\n"
         "drag //star_item 540 460 12\n"
         "frames 10\n"
         "shot 06-star-in-basket\n"
         "tap //garden/next_button\n"
         "until //curtaincall visible within 3000\n"
         "frames 30\n"
         "shot 07-curtaincall\n"
         "tap //back_button\n"
         "until //garden visible within 3000\n"
         "frames 30\n"
         "shot 08-garden-again\n"
         "tap //garden/next_button\n"
         "until //curtaincall visible within 3000\n"
         "frames 30\n"
         "tap //replay_button\n"
         "frames 20\n"
         "shot 09-curtain-closed\n"
         "frames 40\n"
         "key UP\n"
         "frames 10\n"
         "shot 10-curtaincall-again\n"
         "quit\n";
}

}  // namespace app

/*
 * Puts the demo package on the stage and makes it interactive. load hands start to ScenePackage,
 * which calls it once the package has loaded; start then adds the root clip, wires the button and
 * slides the title in. The children are found by name, and one that is absent just goes without
 * its behaviour. The autoplay script finds the button by the same name.
 */
#include "app/DemoScene.h"

#include <stdexcept>

#include "app/ScenePackage.h"
#include "runtime/animation/Tween.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/media/Sound.h"
#include "runtime/module/Module.h"

namespace app {

namespace {

using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::events::MouseEvent;

// Null when there is no such child or when it is not a MovieClip, so callers test the result.
std::shared_ptr<MovieClip> clipNamed(const MovieClip& parent, const char* name) {
  return std::dynamic_pointer_cast<MovieClip>(parent.getChildByName(name));
}

// The heart shows "over" while the pointer is on its shape and "down" while pressed; a click
// rings the chime and reveals the photo again.
void wireButton(const std::shared_ptr<MovieClip>& button, const std::shared_ptr<MovieClip>& reveal,
                const std::shared_ptr<runtime::module::Module>& module) {
  button->gotoAndStop("up");
  button->setButtonMode(true);
  button->setMouseChildren(false);
  // The listeners belong to the button, so capturing a shared pointer to it would make a cycle
  // that keeps it alive for good.
  MovieClip* raw = button.get();
  button->addEventListener(MouseEvent::ROLL_OVER, [raw](Event&) { raw->gotoAndStop("over"); });
  button->addEventListener(MouseEvent::ROLL_OUT, [raw](Event&) { raw->gotoAndStop("up"); });
  button->addEventListener(MouseEvent::MOUSE_DOWN, [raw](Event&) { raw->gotoAndStop("down"); });
  // Back to "over" rather than "up", since the pointer is still on the button when it is released
  // there.
  button->addEventListener(MouseEvent::MOUSE_UP, [raw](Event&) { raw->gotoAndStop("over"); });
  std::weak_ptr<MovieClip> weakReveal = reveal;
  std::shared_ptr<runtime::media::Sound> chime = module->sound("chime");
  button->addEventListener(MouseEvent::CLICK, [weakReveal, chime](Event&) {
    if (chime) chime->play();
    // Plays from frame 1 up to the last frame, where the script added in start stops it again.
    if (auto clip = weakReveal.lock()) clip->gotoAndPlay(1);
  });
}

void start(runtime::display::Stage& stage, const runtime::module::ModuleLoader& loader) {
  auto root = std::dynamic_pointer_cast<MovieClip>(loader.content());
  if (!root) throw std::runtime_error(std::string(DemoScene::PACKAGE) + " has no root clip");
  root->setName("demo");
  stage.addChild(root);
  if (auto reveal = clipNamed(*root, "reveal")) {
    // The photo is revealed once; a click on the heart reveals it again.
    reveal->addFrameScript(reveal->totalFrames(), [raw = reveal.get()] { raw->stop(); });
    if (auto button = clipNamed(*root, "playBtn")) wireButton(button, reveal, loader.module());
  }
  if (auto title = root->getChildByName("title")) {
    // Read before the title is moved: this is the tween's target, and reading it afterwards would
    // give -80 and no slide.
    const double restY = title->y();
    title->setY(-80);
    runtime::animation::Tween::to(title, 0.8, {{"y", restY}})->delay(0.2);
  }
}

}  // namespace

std::shared_ptr<runtime::module::ModuleLoader> DemoScene::load(runtime::display::Stage& stage) {
  return ScenePackage::load(stage, PACKAGE, FRAME_RATE, start);
}

// Each pointer step is followed by at least one frame before its shot, so that the picture shows
// the new state.
const char* DemoScene::autoplayScript() {
  return "until //playBtn visible within 2000\n"
         "frames 1\n"
         "shot 01-title\n"
         "ms 1300\n"
         "shot 02-revealed\n"
         "move //playBtn\n"
         "frames 1\n"
         "shot 03-button-over\n"
         "down //playBtn\n"
         "frames 1\n"
         "shot 04-button-down\n"
         "up //playBtn\n"
         "frames 6\n"
         "shot 05-reveal-again\n"
         "quit\n";
}

}  // namespace app

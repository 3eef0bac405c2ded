/*
 * Runs the last screen of the game. enter() dresses and paints the doll from the root's records
 * and starts the petals and the curtsy while the curtain is still due to rise; enable() follows
 * when it is up, speaks the line and wakes the buttons. Saving hides the controls just long enough
 * to turn the root into a JPEG. Replay takes back the listeners that enable() added and lowers the
 * curtain, after which the root picks the next frame.
 */
#include "game/FinaleScreen.h"

#include <utility>
#include <vector>

#include "game/Gallery.h"
#include "game/GameRoot.h"
#include "game/MakeupScreen.h"
#include "game/ScreenPicture.h"
#include "game/Wardrobe.h"
#include "runtime/animation/Tween.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/MouseEvent.h"

namespace game {

using runtime::animation::Tween;
using runtime::display::DisplayObject;
using runtime::events::Event;
using runtime::events::MouseEvent;

FinaleScreen::FinaleScreen(GameRoot& root)
    : Screen(root),
      saveListener_(listener(&FinaleScreen::saveImage)),
      replayListener_(listener(&FinaleScreen::replayPressed)) {}

void FinaleScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
  if (const auto doll = root_.named({"doll"})) {
    Wardrobe::wear(*doll, root_.state().wardrobe);
  }
  // The face is a clip named doll inside the clip named doll, so the path repeats the name.
  if (const auto face = root_.named({"doll", "doll"})) MakeupScreen::showMakeup(root_, *face);
  celebrate();
}

void FinaleScreen::celebrate() {
  if (const auto petals = root_.named({CELEBRATION})) {
    runtime::display::MovieClip* clip = petals.get();
    // The script is kept by the clip it stops, so a shared pointer captured here would make the
    // clip hold itself alive.
    petals->addFrameScript(petals->totalFrames(), [clip] { clip->stop(); });
    std::weak_ptr<GameRoot> weak = root_.self();
    // Frame 46 comes 45 frames after the first: 45 / 60 = 0.75 s.
    petals->addFrameScript(CHIME_FRAME, [weak] {
      if (const auto root = weak.lock()) root->clpSound(CHIME);
    });
  }
  const auto doll = root_.named<DisplayObject>({"doll"});
  if (!doll) return;
  // The resting values are read before the tween changes them, so the doll rises to exactly where
  // she stood: down from 0.8 s to 1.0 s, back by 1.22 s.
  const double y = doll->y(), scaleY = doll->scaleY();
  std::weak_ptr<DisplayObject> weakDoll = doll;
  Tween::to(doll, CURTSY_DOWN_SECONDS,
            {{"y", y + CURTSY_DEPTH}, {"scaleY", scaleY * CURTSY_SQUASH}})
      ->delay(CURTSY_DELAY_SECONDS)
      .onComplete([weakDoll, y, scaleY] {
        if (const auto bowed = weakDoll.lock()) {
          Tween::to(bowed, CURTSY_UP_SECONDS, {{"y", y}, {"scaleY", scaleY}});
        }
      });
}

void FinaleScreen::enable() {
  root_.voice().say(LINE);
  listen({"replay"}, replayListener_);
  listen({Gallery::BUTTON}, root_.gallery().opener());
  if (const auto save = root_.named({"saveBtn"})) {
    save->setButtonMode(true);
    save->addEventListener(MouseEvent::CLICK, saveListener_);
  }
}

void FinaleScreen::saveImage(Event&) {
  root_.clpSound("clk");
  std::vector<std::pair<std::shared_ptr<DisplayObject>, bool>> hidden;
  for (std::string_view name : HIDDEN) {
    if (const auto control = root_.named<DisplayObject>({name})) {
      // A control that was already invisible must stay so after the picture, so its own state is
      // kept instead of assuming true.
      hidden.emplace_back(control, control->visible());
      control->setVisible(false);
    }
  }
  // Each control gets back the visibility it had, also when the picture fails on the way.
  const auto restore = [&hidden] {
    for (const auto& [control, visible] : hidden) control->setVisible(visible);
  };
  try {
    file_ = runtime::system::SaveFile::save(ScreenPicture::jpeg(root_), FILE_NAME);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void FinaleScreen::replayPressed(Event&) {
  root_.clpSound("clk");
  // The buttons go deaf before the curtain moves; a second press would otherwise start a second
  // fall and with it a second change of screen.
  unlisten({"replay"}, replayListener_);
  unlisten({Gallery::BUTTON}, root_.gallery().opener());
  if (const auto save = root_.named({"saveBtn"})) {
    save->removeEventListener(MouseEvent::CLICK, saveListener_);
  }
  root_.lowerCurtain();
}

}  // namespace game

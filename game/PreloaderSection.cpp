/*
 * Sets up its links from a table as frame scripts, leaving out entries that lie past the end of
 * the timeline. The play button gets two listeners because mouse down moves the root's timeline
 * while the completed click reports the section as finished.
 */
#include "game/PreloaderSection.h"

#include <string>

#include "game/GameRoot.h"
#include "runtime/events/Event.h"
#include "runtime/events/MouseEvent.h"

namespace game {

using runtime::events::MouseEvent;

PreloaderSection::PreloaderSection() {
  for (const Link& link : LINKS) {
    if (link.frame > totalFrames()) continue;
    linkAt(link.frame, std::string(link.child),
           [this, link] { follow(portalAddress(link.path, link.content)); });
  }
  if (totalFrames() < PLAY_FRAME) return;
  addFrameScript(PLAY_FRAME, [this] {
    stop();
    const auto button = getChildByName("playButton");
    if (!button) return;
    // Kept in members so that later runs reuse them and playClicked can remove the very listener
    // that was added.
    if (!pressListener_) {
      pressListener_ = ownedListener([this] { playPressed(); });
      clickListener_ = ownedListener([this] { playClicked(); });
    }
    arm(button, clickListener_);
    button->addEventListener(MouseEvent::MOUSE_DOWN, pressListener_);
  });
}

void PreloaderSection::playPressed() {
  if (auto root = dynamic_cast<runtime::display::MovieClip*>(this->root())) {
    root->gotoAndStop(GameRoot::TITLE);
  }
}

void PreloaderSection::playClicked() {
  if (const auto button = getChildByName("playButton")) {
    // Removed before the event goes out, so another click raises no second "complete" unless the
    // play frame's script arms the button again.
    button->removeEventListener(MouseEvent::CLICK, clickListener_);
  }
  dispatchEvent(runtime::events::Event(runtime::events::Event::COMPLETE));
}

}  // namespace game

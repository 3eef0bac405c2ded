/*
 * Connects a screen's press handlers to controls found by their path under the root. Each call
 * looks the control up again, and one that is absent is skipped silently.
 */
#include "game/Screen.h"

#include "game/GameRoot.h"
#include "runtime/events/MouseEvent.h"

namespace game {

Screen::Screen(GameRoot& root) : root_(root) {}

Screen::~Screen() = default;

// The root's lifetime guards the listeners, which hold a plain pointer to the screen, so a screen
// must last as long as its root.
std::weak_ptr<const void> Screen::owner() { return root_.self(); }

void Screen::listen(std::initializer_list<std::string_view> control,
                    const runtime::events::ListenerRef& listener) {
  if (const auto clip = root_.named(control)) {
    clip->setButtonMode(true);
    clip->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN, listener);
  }
}

void Screen::unlisten(std::initializer_list<std::string_view> control,
                      const runtime::events::ListenerRef& listener) {
  if (const auto clip = root_.named(control)) {
    clip->removeEventListener(runtime::events::MouseEvent::MOUSE_DOWN, listener);
  }
}

}  // namespace game

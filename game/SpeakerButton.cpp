#include "game/SpeakerButton.h"

#include "game/GameRoot.h"
#include "game/Voice.h"
#include "runtime/events/MouseEvent.h"

namespace game {

SpeakerButton::SpeakerButton() {
  stop();
  setVisible(Voice::enabled());
  setButtonMode(true);
  pressListener_ = runtime::events::Listener::bind(lifetime_, this, &SpeakerButton::pressed);
  addEventListener(runtime::events::MouseEvent::MOUSE_DOWN, pressListener_);
}

void SpeakerButton::pressed(runtime::events::Event& event) {
  // The bubble under the button takes no press of it.
  event.stopPropagation();
  if (GameRoot* root = GameRoot::of(*this)) root->voice().repeat();
}

}  // namespace game

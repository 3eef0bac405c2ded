#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/ResizeFollower.h"
#include "runtime/display/Sprite.h"

namespace runtime::display {
class Stage;
}

namespace runtime::system {

// A native alert drawn by the runtime itself over the stage, where the desktop cannot show a
// message box: the screen dimmed, a card centred on it with the title, the message and a
// button for each answer ("dialogButton0", "dialogButton1"). Its units are screen pixels, like
// a native dialog's, whatever the stage's scale mode, and it is laid out again when the screen
// changes size. The dimmed screen takes every press meant for the app beneath while the panel
// is open.
class DialogPanel : public display::Sprite {
 public:
  static constexpr double CARD_WIDTH = 420;

  // `answered` gets the index of the button clicked; the panel has left the stage by then.
  DialogPanel(const std::string& title, const std::string& message,
              const std::vector<std::string>& buttons, std::function<void(int)> answered);

  // On top of everything on `stage`, covering its window.
  void open(display::Stage& stage);

 private:
  void layOut(display::Stage& stage);
  void build(double screenWidth, double screenHeight);

  std::string title_;
  std::string message_;
  std::vector<std::string> buttons_;
  std::function<void(int)> answered_;
  display::ResizeFollower follower_;
};

}  // namespace runtime::system

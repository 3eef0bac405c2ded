#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/system/DialogPanel.h"

struct SDL_Window;

namespace runtime::display {
class Stage;
}

namespace runtime::system {

// A native alert: a title, a message and one or two buttons. show() returns at once; the
// answer arrives later as a DialogEvent on the dialog. On the desktop the dialog is an SDL
// message box shown on the next frame, centred on the game's window; where SDL cannot show one
// (no fonts for it, no message box system), the runtime draws the dialog over the stage
// (DialogPanel) and the answer comes with the click on its button. Only a fresh press or a click
// answers a dialog: while a key is held down, the dialog waits to be shown until it is let go.
// A termination signal while a message box is up ends the box with the run. Headless, it stays
// open until the driver answers it or the answer policy of the run does.
class NativeDialog : public events::EventDispatcher {
 public:
  enum class Mode { DESKTOP, HEADLESS };

  static constexpr const char* DEFAULT_BUTTON = "OK";

  // No buttons means one "OK" button; more than two throw std::invalid_argument.
  static std::shared_ptr<NativeDialog> show(std::string title, std::string message,
                                            std::vector<std::string> buttons = {});

  static void setMode(Mode mode);
  static Mode mode();
  // The desktop's window, which message boxes are centred on, the stage a drawn dialog goes
  // onto, and whether a key is held down there; any may be missing.
  static void setDesktop(SDL_Window* window, std::weak_ptr<display::Stage> stage,
                         std::function<bool()> keyHeld = {});
  // Headless: answer every dialog with this button on the frame after it opens; nullopt
  // leaves dialogs to the driver.
  static void setPolicy(std::optional<int> button);
  static std::optional<int> policy();

  // Open dialogs, oldest first.
  static std::vector<std::shared_ptr<NativeDialog>> openDialogs();
  // Presses button `index` of the newest open dialog (the one on top). Throws
  // std::runtime_error when no dialog is open or it has no such button.
  static void answer(int index);
  // The frame's work: shows the waiting desktop dialogs, applies the headless policy. Runs by
  // itself on the frame after show() when a frame loop is current.
  static void pump();
  // Closes every open dialog without an answer (a new run, a test).
  static void reset();

  NativeDialog(std::string title, std::string message, std::vector<std::string> buttons);

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::vector<std::string>& buttons() const { return buttons_; }
  bool isOpen() const { return open_; }
  // The dialog the runtime drew over the stage, while it is open.
  std::shared_ptr<DialogPanel> panel() const { return panel_; }

 private:
  void close(int index);
  // The pressed button; nullopt when SDL could not show the box.
  std::optional<int> showMessageBox() const;
  // Draws the dialog over the stage; false when there is no stage.
  bool showPanel();

  std::string title_;
  std::string message_;
  std::vector<std::string> buttons_;
  bool open_ = true;
  std::shared_ptr<DialogPanel> panel_;
};

}  // namespace runtime::system

/*
 * Keeps alerts on a process-wide list and gets them answered after the call that asked has
 * returned. show() adds a dialog and schedules pump(), which on the desktop blocks in an SDL
 * message box or else draws a panel on the stage, and when headless applies the policy or leaves
 * the dialog to answer(). Each answer ends in close(), which takes the dialog off the list before
 * it sends the event. When the run is being terminated, pump() leaves the remaining dialogs
 * unanswered.
 */
#include "runtime/system/NativeDialog.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "runtime/display/Stage.h"
#include "runtime/system/DialogEvent.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/MessageBoxGuard.h"
#include "runtime/system/TerminationSignals.h"

namespace runtime::system {

namespace {

// The `open` list keeps a dialog alive even if the caller drops what show() returned. The window
// is a bare pointer that each message box uses, so it has to stay valid until setDesktop()
// replaces it; the stage is held weakly and may go away.
struct State {
  NativeDialog::Mode mode = NativeDialog::Mode::DESKTOP;
  std::optional<int> policy;
  std::vector<std::shared_ptr<NativeDialog>> open;
  SDL_Window* window = nullptr;
  std::weak_ptr<display::Stage> stage;
  std::function<bool()> keyHeld;
};

State& state() {
  static State values;
  return values;
}

}  // namespace

std::shared_ptr<NativeDialog> NativeDialog::show(std::string title, std::string message,
                                                 std::vector<std::string> buttons) {
  if (buttons.empty()) {
    buttons.emplace_back(DEFAULT_BUTTON);
  }
  // Thrown before the dialog exists, so a refused call leaves the list as it was.
  if (buttons.size() > 2) {
    throw std::invalid_argument("a native dialog has one or two buttons, not " +
                                std::to_string(buttons.size()));
  }
  auto dialog =
      std::make_shared<NativeDialog>(std::move(title), std::move(message), std::move(buttons));
  state().open.push_back(dialog);
  // Without a current loop the dialog simply waits on the list for a direct call of pump() or
  // answer().
  if (FrameLoop::hasCurrent()) {
    FrameLoop::current().timers().callLater(&NativeDialog::pump);
  }
  return dialog;
}

NativeDialog::NativeDialog(std::string title, std::string message, std::vector<std::string> buttons)
    : title_(std::move(title)), message_(std::move(message)), buttons_(std::move(buttons)) {}

void NativeDialog::setMode(Mode mode) { state().mode = mode; }

NativeDialog::Mode NativeDialog::mode() { return state().mode; }

void NativeDialog::setDesktop(SDL_Window* window, std::weak_ptr<display::Stage> stage,
                              std::function<bool()> keyHeld) {
  state().window = window;
  state().stage = std::move(stage);
  state().keyHeld = std::move(keyHeld);
}

void NativeDialog::setPolicy(std::optional<int> button) { state().policy = button; }

std::optional<int> NativeDialog::policy() { return state().policy; }

std::vector<std::shared_ptr<NativeDialog>> NativeDialog::openDialogs() { return state().open; }

void NativeDialog::answer(int index) {
  if (state().open.empty()) {
    throw std::runtime_error("no dialog is open to answer");
  }
  // A copy of the pointer, not a reference: close() erases the list's entry while the dialog is
  // still in use.
  std::shared_ptr<NativeDialog> dialog = state().open.back();
  if (index < 0 || static_cast<std::size_t>(index) >= dialog->buttons().size()) {
    throw std::runtime_error("the dialog \"" + dialog->title() + "\" has no button " +
                             std::to_string(index) + " (it has " +
                             std::to_string(dialog->buttons().size()) + ")");
  }
  dialog->close(index);
}

void NativeDialog::pump() {
  // Work on a copy: answering runs listeners, which may open further dialogs; those wait for
  // the next frame.
  std::vector<std::shared_ptr<NativeDialog>> waiting = state().open;
  for (const std::shared_ptr<NativeDialog>& dialog : waiting) {
    // A listener of an earlier dialog may have closed this one since the copy was made; one with a
    // panel is already on show and waits for its click.
    if (!dialog->isOpen() || dialog->panel_) {
      continue;
    }
    if (state().mode == Mode::DESKTOP) {
      // The run is ending: nothing more is asked.
      if (TerminationSignals::exitCode()) return;
      // A key held from before (its repeats) would answer a message box at once.
      if (state().keyHeld && state().keyHeld()) {
        // Tries again through the timers until the key is let go. The later dialogs would meet the
        // same held key, so the whole pass stops here.
        if (FrameLoop::hasCurrent()) FrameLoop::current().timers().callLater(&NativeDialog::pump);
        return;
      }
      const std::optional<int> pressed = dialog->showMessageBox();
      // The signal may have come while the box was up; whatever the box returned is then dropped,
      // and no panel is drawn.
      if (TerminationSignals::exitCode()) return;
      if (pressed) {
        dialog->close(*pressed);
      } else if (!dialog->showPanel()) {
        // With neither a message box nor a stage nobody could answer, so listeners get a dismissal
        // instead of waiting forever.
        dialog->close(DialogEvent::DISMISSED);
      }
    } else if (state().policy) {
      // A policy that does not fit the dialog dismisses it, where answer() would throw: policy 1
      // picks the second of two buttons but dismisses a dialog with one.
      int index = *state().policy;
      bool valid = index >= 0 && static_cast<std::size_t>(index) < dialog->buttons().size();
      dialog->close(valid ? index : DialogEvent::DISMISSED);
    }
  }
}

// Listeners hear nothing. Clearing open_ makes a later close() through a pointer someone still
// holds do nothing.
void NativeDialog::reset() {
  for (const std::shared_ptr<NativeDialog>& dialog : state().open) {
    dialog->open_ = false;
  }
  state().open.clear();
}

// The first answer wins. State is settled before the event goes out, so a listener sees this
// dialog closed and can call show() or answer() for another one.
void NativeDialog::close(int index) {
  if (!open_) {
    return;
  }
  open_ = false;
  // This drops the list's reference, so callers must hold their own: answer() has its local
  // pointer, pump() its copied list, the panel's callback its locked one.
  std::erase_if(state().open, [this](const auto& dialog) { return dialog.get() == this; });
  if (panel_ && panel_->parent()) panel_->parent()->removeChild(panel_.get());
  panel_ = nullptr;
  // Kept alive by the dispatch itself while listeners run.
  dispatchEvent(DialogEvent(index));
}

std::optional<int> NativeDialog::showMessageBox() const {
  // SDL lists buttons right to left on some systems; ids keep the indices right.
  std::vector<SDL_MessageBoxButtonData> buttons;
  // With two buttons Return presses 0 and Escape presses 1; a single button gets both keys.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) {
      flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    }
    if (i + 1 == buttons_.size()) {
      flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    buttons.push_back({flags, static_cast<int>(i), buttons_[i].c_str()});
  }
  SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                          state().window ? state().window : SDL_GetKeyboardFocus(),
                          title_.c_str(),
                          message_.c_str(),
                          static_cast<int>(buttons.size()),
                          buttons.data(),
                          nullptr};
  int pressed = DialogEvent::DISMISSED;
  // Must be made before the box is shown: it tells SDL's child process from those that were
  // already running.
  const MessageBoxGuard guard;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // Ended by a termination signal: the run ends, nothing more to say.
    if (TerminationSignals::exitCode()) return std::nullopt;
    std::cerr << "[NativeDialog] no message box for \"" << title_ << "\" (" << SDL_GetError()
              << "); drawing it over the stage\n";
    return std::nullopt;
  }
  return pressed;
}

bool NativeDialog::showPanel() {
  const std::shared_ptr<display::Stage> stage = state().stage.lock();
  if (!stage) return false;
  // The dialog owns the panel and the panel holds this callback, so a strong pointer here would
  // keep both alive in a cycle.
  std::weak_ptr<NativeDialog> weak = std::static_pointer_cast<NativeDialog>(shared_from_this());
  panel_ = std::make_shared<DialogPanel>(title_, message_, buttons_, [weak](int index) {
    if (auto self = weak.lock()) self->close(index);
  });
  panel_->open(*stage);
  return true;
}

}  // namespace runtime::system

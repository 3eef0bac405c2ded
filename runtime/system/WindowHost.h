#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "runtime/media/AudioEngine.h"
#include "runtime/system/Clock.h"
#include "runtime/system/Host.h"
#include "runtime/system/Letterbox.h"
#include "runtime/system/Player.h"
#include "runtime/system/PointerCursor.h"
#include "runtime/system/SdlWindow.h"

namespace runtime::system {

// A run in a desktop window on the real clock: mouse, touch and keys become the runtime's
// input (Escape is the back key; held, it is one press, for it repeats no back action), focus
// lost and gained become deactivate and activate. The
// device's screen is shown letterboxed in the window (Letterbox), drawn at the window's pixel
// size; pointer positions go back through the same letterbox and stage transform, re-read after
// every window event. F11 toggles full screen. A minimised or hidden window suspends the app,
// as a phone does one sent to the background: its clock, frames and sound stand still until
// the window is shown again.
class WindowHost : public Host {
 public:
  // Lines one notch of the mouse wheel scrolls, as desktops do.
  static constexpr int WHEEL_LINES = 3;

  // Throws std::runtime_error when no window can be opened.
  WindowHost(int stageWidth, int stageHeight, const std::string& title, bool fullScreen = false);
  ~WindowHost() override;

  Player& player() override { return player_; }
  // Plays in real time for that many frames or milliseconds (a script in a window).
  void advanceFrames(std::uint64_t frames) override;
  void advanceMs(double ms) override;
  // Also the code of a termination signal that has arrived, before the frame that notes it: a
  // script stops there instead of running its next command.
  std::optional<int> exitCode() const override;

  SdlWindow& window() { return window_; }
  const Letterbox& letterbox() const { return letterbox_; }
  bool isSuspended() const { return clock_.isHeld(); }

  // Plays until the program exits or the window is closed; returns the exit code.
  int run();

 private:
  // The longest sleep, so that a stalled clock never leaves the window unanswered.
  static constexpr double IDLE_WAIT_MS = 100;
  // The app's icon, an SVG in the install directory, and the size it is drawn at.
  static constexpr const char* ICON_FILE = "icon.svg";
  static constexpr int ICON_PIXELS = 128;

  void setIcon();
  // Runs what is due, then sleeps until the next work or input (at most maxWaitMs).
  void runOnce(double maxWaitMs);
  void pumpEvents();
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void handleFinger(const SDL_TouchFingerEvent& event);
  geom::Point toStage(double windowX, double windowY);
  void syncSize();
  void present();
  // The hand over a button under the pointer, else the arrow.
  void updateCursor();
  void suspend();
  void resume();

  Clock clock_{Clock::Kind::REAL};
  SdlWindow window_;
  Player player_;
  PointerCursor cursor_;
  Letterbox letterbox_;
  std::shared_ptr<media::AudioEngine> sound_;
  std::optional<int> exitCode_;
  FrameLoop::ServiceId soundService_ = 0;
  // SDL finger ids to touch point ids; the first finger down is the pointer.
  std::map<SDL_FingerID, int> fingers_;
  std::optional<SDL_FingerID> primaryFinger_;
  int nextTouchPoint_ = 1;
  // A window event may have spoilt what the window shows.
  bool exposed_ = true;
  // The keys held down now, so that a held key answers no dialog.
  std::set<SDL_Keycode> heldKeys_;
};

}  // namespace runtime::system

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/KeyboardEvent.h"

namespace runtime::system {

// The application object: exit, idle mode, activation, the app's key events and its
// uncaught-error notifications. One per process (instance()); the host feeds it activation and
// keys and installs the exit handler.
class NativeApplication : public events::EventDispatcher {
 public:
  enum class IdleMode { NORMAL, KEEP_AWAKE };
  using ExitHandler = std::function<void(int code)>;

  // The device's back key (Escape on the desktop).
  static constexpr std::uint32_t BACK_KEY = 16777238;

  static std::shared_ptr<NativeApplication> instance();

  // Ends the app through the host's exit handler; without one, the process exits.
  void exit(int code = 0);
  void setExitHandler(ExitHandler handler);
  // The code of the last exit request, if any.
  std::optional<int> exitCode() const { return exitCode_; }

  // Keep-awake holds off the screen saver while a window is open.
  IdleMode systemIdleMode() const { return idleMode_; }
  void setSystemIdleMode(IdleMode mode);

  bool isActive() const { return active_; }
  // The host reports focus here; a change sends "activate" or "deactivate" to every listener
  // of those events, this object's own included.
  void setActive(bool active);

  // Sends a key event to the app's key listeners. Returns false when a listener cancelled the
  // key's default action (the back key leaving the app).
  bool dispatchKey(events::KeyboardEvent& event);

  // Where uncaughtError notifications arrive (listen for UncaughtErrorEvent::UNCAUGHT_ERROR).
  events::EventDispatcher& uncaughtErrorEvents() { return *uncaughtErrors_; }
  // Reports an error no code handled; written to stderr when nobody listens.
  void reportUncaughtError(const std::string& text);
  // Routes the errors the runtime catches in listeners and callbacks to reportUncaughtError.
  void installUncaughtErrorSink();

  NativeApplication();

 private:
  ExitHandler exitHandler_;
  std::optional<int> exitCode_;
  IdleMode idleMode_ = IdleMode::NORMAL;
  bool active_ = true;
  std::shared_ptr<events::EventDispatcher> uncaughtErrors_;
  bool reporting_ = false;
};

}  // namespace runtime::system

/*
 * Keeps the process-wide application state and acts on its changes: exit runs the installed
 * handler, the idle mode goes to SDL and a change of focus is broadcast. Uncaught errors arrive
 * through the sink that installUncaughtErrorSink sets, and go to listeners or to stderr.
 */
#include "runtime/system/NativeApplication.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "runtime/events/Broadcast.h"
#include "runtime/events/UncaughtErrorEvent.h"
#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::system {

std::shared_ptr<NativeApplication> NativeApplication::instance() {
  // Never destroyed: listeners and the broadcast list, statics of their own, may be gone by the
  // time static destructors would reach it.
  static const auto* application =
      new std::shared_ptr<NativeApplication>(std::make_shared<NativeApplication>());
  return *application;
}

NativeApplication::NativeApplication()
    : uncaughtErrors_(std::make_shared<events::EventDispatcher>()) {}

void NativeApplication::exit(int code) {
  // Stored first, so the handler can already read it through exitCode(). With a handler set, exit
  // returns to its caller once the handler does.
  exitCode_ = code;
  if (exitHandler_) {
    // A copy: the handler may replace itself.
    ExitHandler handler = exitHandler_;
    handler(code);
    return;
  }
  std::exit(code);
}

void NativeApplication::setExitHandler(ExitHandler handler) { exitHandler_ = std::move(handler); }

void NativeApplication::setSystemIdleMode(IdleMode mode) {
  idleMode_ = mode;
  // Without SDL's video subsystem the mode is only remembered.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    return;
  }
  if (mode == IdleMode::KEEP_AWAKE) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void NativeApplication::setActive(bool active) {
  // The object starts out active, so a first setActive(true) sends nothing.
  if (active == active_) {
    return;
  }
  active_ = active;
  events::Broadcast::dispatch(
      events::Event(active ? events::Event::ACTIVATE : events::Event::DEACTIVATE));
}

bool NativeApplication::dispatchKey(events::KeyboardEvent& event) { return dispatchEvent(event); }

void NativeApplication::reportUncaughtError(const std::string& text) {
  // A listener of these notifications that throws would otherwise report itself for ever.
  if (reporting_) {
    std::cerr << "uncaught error: " << text << '\n';
    return;
  }
  reporting_ = true;
  // The event below is sent either way; this only makes sure an error nobody listens for is still
  // seen.
  if (!uncaughtErrors_->hasEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR)) {
    std::cerr << "uncaught error: " << text << '\n';
  }
  events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, false, true, text);
  uncaughtErrors_->dispatchEvent(event);
  reporting_ = false;
}

// The object must already be owned by a shared_ptr, as instance() arranges. The sink holds it
// weakly, so it does not keep the object alive, and falls back to stderr once it is gone.
void NativeApplication::installUncaughtErrorSink() {
  std::weak_ptr<NativeApplication> weak =
      std::static_pointer_cast<NativeApplication>(shared_from_this());
  events::UncaughtErrorSink::set([weak](const std::string& text) {
    if (std::shared_ptr<NativeApplication> application = weak.lock()) {
      application->reportUncaughtError(text);
    } else {
      std::cerr << "uncaught error: " << text << '\n';
    }
  });
}

}  // namespace runtime::system

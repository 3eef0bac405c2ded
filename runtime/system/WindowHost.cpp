#include "runtime/system/WindowHost.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Sprite.h"
#include "runtime/media/AudioEngine.h"
#include "runtime/media/SdlAudioBackend.h"
#include "runtime/system/KeyMap.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/TerminationSignals.h"

namespace runtime::system {

WindowHost::WindowHost(int stageWidth, int stageHeight, const std::string& title)
    : window_(title, stageWidth, stageHeight), player_(clock_, stageWidth, stageHeight) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    RuntimeFacts::setDetectedScreenSize(ScreenSize{mode.w, mode.h});
  }
  // Touches arrive as fingers; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  syncSize();
  auto engine = std::make_shared<media::AudioEngine>(media::SdlAudioBackend::openOrSilent());
  engine->setTimeSource([this] { return clock_.nowMs(); });
  media::AudioEngine::setCurrent(engine);
  soundService_ = player_.loop().addService([engine](double now) { engine->pump(now); });
  NativeDialog::setMode(NativeDialog::Mode::DESKTOP);
  NativeApplication::instance()->setExitHandler([this](int code) {
    if (!exitCode_) exitCode_ = code;
  });
  player_.loop().setInput([this] {
    pumpEvents();
    player_.input().refresh();
    updateCursor();
  });
  player_.loop().setRender([this] { present(); });
}

WindowHost::~WindowHost() {
  NativeApplication::instance()->setExitHandler({});
  player_.loop().removeService(soundService_);
  media::AudioEngine::setCurrent(nullptr);
}

void WindowHost::syncSize() {
  const SdlWindow::Size size = window_.drawableSize();
  if (size.width > 0 && size.height > 0) player_.setWindowSize(size.width, size.height);
}

geom::Point WindowHost::toStage(double windowX, double windowY) {
  return player_.stage().windowToStage(window_.toDrawable(windowX, windowY));
}

void WindowHost::present() {
  bool changed = false;
  const render::Image& frame = player_.renderFrame(changed);
  // A frame in which nothing changed is shown again only when the window needs it.
  if (changed || exposed_) window_.present(frame);
  exposed_ = false;
}

void WindowHost::updateCursor() {
  const auto over = std::dynamic_pointer_cast<display::DisplayObject>(player_.input().over());
  cursor_.show(display::Sprite::handCursorOver(over.get()));
}

void WindowHost::handleWindowEvent(const SDL_WindowEvent& event) {
  if (event.windowID != window_.id()) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      NativeApplication::instance()->setActive(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NativeApplication::instance()->setActive(true);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!exitCode_) exitCode_ = 0;
      break;
    default:
      break;
  }
  // Moves between screens change the pixel density without a resize.
  syncSize();
  exposed_ = true;
}

void WindowHost::handleFinger(const SDL_TouchFingerEvent& event) {
  const SdlWindow::Size size = window_.drawableSize();
  const geom::Point at =
      player_.stage().windowToStage({event.x * size.width, event.y * size.height});
  InputRouter& input = player_.input();
  if (event.type == SDL_FINGERDOWN) {
    if (!primaryFinger_) {
      primaryFinger_ = event.fingerId;
      input.pointerDown(at);
      return;
    }
    fingers_[event.fingerId] = nextTouchPoint_++;
    input.touchBegin(fingers_[event.fingerId], at);
    return;
  }
  if (primaryFinger_ == event.fingerId) {
    if (event.type == SDL_FINGERMOTION) {
      input.pointerMove(at);
    } else {
      primaryFinger_.reset();
      input.pointerUp(at);
    }
    return;
  }
  const auto finger = fingers_.find(event.fingerId);
  if (finger == fingers_.end()) return;
  if (event.type == SDL_FINGERMOTION) {
    input.touchMove(finger->second, at);
  } else {
    input.touchEnd(finger->second, at);
    fingers_.erase(finger);
  }
}

void WindowHost::handle(const SDL_Event& event) {
  InputRouter& input = player_.input();
  switch (event.type) {
    case SDL_QUIT:
      if (!exitCode_) exitCode_ = 0;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        input.pointerMove(toStage(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        break;
      }
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.pointerDown(toStage(event.button.x, event.button.y));
      } else {
        input.pointerUp(toStage(event.button.x, event.button.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      const auto stroke = KeyMap::fromSdl(event.key.keysym.sym, shift);
      if (!stroke) break;
      if (event.type == SDL_KEYDOWN) {
        input.keyDown(stroke->keyCode, stroke->charCode);
      } else {
        input.keyUp(stroke->keyCode, stroke->charCode);
      }
      break;
    }
    default:
      break;
  }
}

void WindowHost::pumpEvents() {
  SDL_Event event;
  while (!exitCode_ && SDL_PollEvent(&event)) handle(event);
}

void WindowHost::runOnce(double maxWaitMs) {
  const double wait = std::min(player_.loop().runDue(), maxWaitMs);
  // A termination signal ends the run after the frame, as closing the window would.
  if (!exitCode_) exitCode_ = TerminationSignals::exitCode();
  if (exitCode_) return;
  // Input that arrives before the next frame is handled at once, as a player would.
  if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::max(0.0, wait)))) == 1) {
    pumpEvents();
  }
}

void WindowHost::advanceFrames(std::uint64_t frames) {
  const std::uint64_t target = player_.loop().frameCount() + frames;
  while (!exitCode_ && player_.loop().frameCount() < target) runOnce(IDLE_WAIT_MS);
}

void WindowHost::advanceMs(double ms) {
  const double target = clock_.nowMs() + std::max(0.0, ms);
  while (!exitCode_ && clock_.nowMs() < target) runOnce(target - clock_.nowMs());
}

int WindowHost::run() {
  while (!exitCode_) runOnce(IDLE_WAIT_MS);
  return *exitCode_;
}

}  // namespace runtime::system

/*
 * Runs a Player in real time from SDL's events. Each runOnce pass runs the frame loop's due work,
 * then sleeps in SDL until more is due or an event comes; the loop's input step drains the event
 * queue through handle, and its render step presents what changed. Pointer positions pass through
 * letterbox_, so syncSize has to run before the first one is converted and again whenever the
 * window changes. exitCode_ is the shared stop flag: the first cause to set it wins, and the
 * running and pumping loops test it.
 */
#include "runtime/system/WindowHost.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "runtime/display/Sprite.h"
#include "runtime/media/AudioEngine.h"
#include "runtime/media/SdlAudioBackend.h"
#include "runtime/render/SvgDocument.h"
#include "runtime/system/Files.h"
#include "runtime/system/KeyMap.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/TerminationSignals.h"

namespace runtime::system {

// Members are built in the header's order, so clock_ exists before player_ receives it. Several
// callbacks set here capture this; the destructor takes back those handed to NativeDialog and
// NativeApplication.
WindowHost::WindowHost(int stageWidth, int stageHeight, const std::string& title, bool fullScreen)
    : window_(title, RuntimeFacts::screenSize({stageWidth, stageHeight}), fullScreen),
      player_(clock_, stageWidth, stageHeight) {
  setIcon();
  // Touches arrive as fingers; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // letterbox_ is only default-built until this call; the first frame and the first pointer
  // position need the real one.
  syncSize();
  sound_ = std::make_shared<media::AudioEngine>(media::SdlAudioBackend::openOrSilent());
  // The engine reads the same clock as the frames, so holding that clock stops both together.
  sound_->setTimeSource([this] { return clock_.nowMs(); });
  media::AudioEngine::setCurrent(sound_);
  // The service keeps its own reference to the engine; its id is stored for the destructor to
  // remove it.
  soundService_ = player_.loop().addService([engine = sound_](double now) { engine->pump(now); });
  NativeDialog::setMode(NativeDialog::Mode::DESKTOP);
  NativeDialog::setDesktop(
      window_.handle(), std::static_pointer_cast<display::Stage>(player_.stage().sharedFromThis()),
      [this] { return !heldKeys_.empty(); });
  // Only records the code, since the call may come from inside a frame; the run ends when a loop
  // next tests exitCode_.
  NativeApplication::instance()->setExitHandler([this](int code) {
    if (!exitCode_) exitCode_ = code;
  });
  // The order matters: queued events go in first, then refresh, so that updateCursor asks about
  // the state they led to.
  player_.loop().setInput([this] {
    pumpEvents();
    player_.input().refresh();
    updateCursor();
  });
  player_.loop().setRender([this] { present(); });
}

// The body runs while the members are still alive, so player_ can still give up the service and no
// outside callback is left pointing at a destroyed host.
WindowHost::~WindowHost() {
  NativeDialog::setDesktop(nullptr, {});
  NativeApplication::instance()->setExitHandler({});
  player_.loop().removeService(soundService_);
  media::AudioEngine::setCurrent(nullptr);
}

// The icon is optional: a missing file is passed over silently, and one that cannot be read or
// drawn is only logged.
void WindowHost::setIcon() {
  const std::filesystem::path path = Files::inInstallDirectory(ICON_FILE);
  if (!Files::exists(path)) return;
  try {
    const render::SvgDocument art(Files::read(path).view());
    render::Image icon(ICON_PIXELS, ICON_PIXELS);
    cairo_t* cr = cairo_create(icon.surface());
    // Each axis has its own factor, so the art fills the square: a width of 64 gives 128 / 64 = 2,
    // and art that is not square is stretched.
    cairo_scale(cr, ICON_PIXELS / art.width(), ICON_PIXELS / art.height());
    art.render(cr);
    cairo_destroy(cr);
    window_.setIcon(icon);
  } catch (const std::exception& e) {
    // A window without its icon still plays.
    std::cerr << "[WindowHost] no window icon from " << path.string() << ": " << e.what() << '\n';
  }
}

// The player's frame gets exactly the letterbox area's size, so it is drawn at the window's own
// pixels; changing one without the other would break that match.
void WindowHost::syncSize() {
  const SdlWindow::Size size = window_.drawableSize();
  const display::Stage& stage = player_.stage();
  letterbox_ = Letterbox({stage.windowWidth(), stage.windowHeight()}, {size.width, size.height});
  player_.setFrameSize({letterbox_.area().width, letterbox_.area().height});
}

// Reads from the inside out: window units to drawable pixels, those to the device's screen, and
// that to stage coordinates.
geom::Point WindowHost::toStage(double windowX, double windowY) {
  return player_.stage().windowToStage(letterbox_.toScreen(window_.toDrawable(windowX, windowY)));
}

void WindowHost::present() {
  const render::DirtyRegion& changed = player_.renderFrame();
  // A frame in which nothing changed presents nothing; the whole window only when it needs it.
  window_.present(player_.frame(), letterbox_.area(), changed.rects(), exposed_);
  // Cleared only after the present that used it, so a window event forces one whole redraw.
  exposed_ = false;
}

void WindowHost::updateCursor() {
  const auto over = std::dynamic_pointer_cast<display::DisplayObject>(player_.input().over());
  cursor_.show(display::Sprite::handCursorOver(over.get()));
}

// The held clock is itself the suspended state. Minimising and hiding can both report, and the
// guard lets only the first act.
void WindowHost::suspend() {
  if (clock_.isHeld()) return;
  clock_.hold();
  sound_->backend().setPaused(true);
}

void WindowHost::resume() {
  if (!clock_.isHeld()) return;
  clock_.release();
  sound_->backend().setPaused(false);
}

// Events of other windows are dropped by id. Every event of this one, even a kind the switch
// ignores, ends in a new letterbox and a full redraw.
void WindowHost::handleWindowEvent(const SDL_WindowEvent& event) {
  if (event.windowID != window_.id()) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys let go elsewhere never come back as key ups.
      heldKeys_.clear();
      NativeApplication::instance()->setActive(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NativeApplication::instance()->setActive(true);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!exitCode_) exitCode_ = 0;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      suspend();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      resume();
      break;
    default:
      break;
  }
  // Moves between screens change the pixel density without a resize.
  syncSize();
  exposed_ = true;
}

// SDL gives finger positions as fractions of the window, so they are scaled by the drawable size
// (0.5 of 1600 is 800) and skip toStage's first step. Finger A down is the pointer and B becomes
// touch 1; if A lifts and C lands, C is the pointer while B stays touch 1.
void WindowHost::handleFinger(const SDL_TouchFingerEvent& event) {
  const SdlWindow::Size size = window_.drawableSize();
  const geom::Point at = player_.stage().windowToStage(
      letterbox_.toScreen({event.x * size.width, event.y * size.height}));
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
  // A finger whose press was not recorded here has no touch point, so its moves and release are
  // ignored.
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
      // Mouse events made from touches are skipped here as well as by the hint, because
      // handleFinger already reports those fingers.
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
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) break;
      // A flipped wheel reports the opposite sign, undone here: y of -1 flipped is 1 notch, so 3
      // lines.
      const int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      input.wheel(toStage(event.wheel.mouseX, event.wheel.mouseY), notches * WHEEL_LINES);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // F11 is the desktop's: it toggles full screen and never reaches the program.
      if (event.key.keysym.sym == SDLK_F11) {
        // The repeat test makes a held F11 toggle once; its release also ends at the break below,
        // so it never enters heldKeys_.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
          window_.setFullScreen(!window_.isFullScreen());
        }
        break;
      }
      // Tracked before the key is mapped, so that a key with no stroke for the program still
      // counts as held for dialogs.
      if (event.type == SDL_KEYDOWN) {
        heldKeys_.insert(event.key.keysym.sym);
      } else {
        heldKeys_.erase(event.key.keysym.sym);
      }
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      const auto stroke = KeyMap::fromSdl(event.key.keysym.sym, shift);
      if (!stroke) break;
      // Only the back key loses its repeats; other held keys go on sending keyDown.
      if (event.type == SDL_KEYDOWN && event.key.repeat != 0 && stroke->keyCode == KeyMap::BACK) {
        break;
      }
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

// Stops as soon as an event sets the exit code, leaving the rest of the queue unhandled.
void WindowHost::pumpEvents() {
  SDL_Event event;
  while (!exitCode_ && SDL_PollEvent(&event)) handle(event);
}

// The value runDue returns bounds the sleep. It is rounded up to whole milliseconds, 3.2 to 4, so
// the sleep does not end just short of the due time and spin.
void WindowHost::runOnce(double maxWaitMs) {
  // Suspended, nothing is due: only a window event can wake the app.
  const double wait = clock_.isHeld() ? maxWaitMs : std::min(player_.loop().runDue(), maxWaitMs);
  // A termination signal ends the run after the frame, as closing the window would.
  if (!exitCode_) exitCode_ = TerminationSignals::exitCode();
  // Tested between the work and the sleep, so an exit asked for by this frame does not wait.
  if (exitCode_) return;
  // Input that arrives before the next frame is handled at once, as a player would.
  if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::max(0.0, wait)))) == 1) {
    // SDL was given no event to fill, so the one that ended the wait is still queued for this
    // call.
    pumpEvents();
  }
}

void WindowHost::advanceFrames(std::uint64_t frames) {
  const std::uint64_t target = player_.loop().frameCount() + frames;
  while (!exitCode_ && player_.loop().frameCount() < target) runOnce(IDLE_WAIT_MS);
}

void WindowHost::advanceMs(double ms) {
  const double target = clock_.nowMs() + std::max(0.0, ms);
  while (!exitCode_ && clock_.nowMs() < target) {
    // The time left caps the sleep so the last one ends near the target. A held clock does not
    // move, so the idle wait is used until the window returns.
    runOnce(clock_.isHeld() ? IDLE_WAIT_MS : target - clock_.nowMs());
  }
}

// Reads a pending signal without storing it; a code already recorded takes precedence.
std::optional<int> WindowHost::exitCode() const {
  return exitCode_ ? exitCode_ : TerminationSignals::exitCode();
}

int WindowHost::run() {
  while (!exitCode_) runOnce(IDLE_WAIT_MS);
  return *exitCode_;
}

}  // namespace runtime::system

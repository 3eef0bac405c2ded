#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/system/KeyMap.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/SdlWindow.h"
#include "runtime/system/TerminationSignals.h"
#include "runtime/system/WindowHost.h"

namespace runtime::system {
namespace {

// Runs on SDL's dummy video driver: events are pushed into SDL's queue as the desktop would
// send them. Frames are made short so that each step takes a millisecond of real time.
struct WindowHostFixture : ::testing::Test {
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  std::unique_ptr<WindowHost> host;
  std::shared_ptr<display::Sprite> button = std::make_shared<display::Sprite>();
  std::vector<std::string> log;

  void SetUp() override {
    try {
      host = std::make_unique<WindowHost>(200, 100, "test");
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << e.what();
    }
    host->player().stage().setFrameRate(1000);
    button->graphics().beginFill(0xFF0000);
    button->graphics().drawRect(0, 0, 50, 50);
    button->graphics().endFill();
    host->player().stage().addChild(button);
    for (const char* type : {events::MouseEvent::MOUSE_DOWN, events::MouseEvent::CLICK}) {
      button->addEventListener(type, [this](events::Event& e) { log.push_back(e.type()); });
    }
  }
  void TearDown() override { NativeApplication::instance()->setActive(true); }

  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    push(event);
  }
  void tap(int x, int y) {
    mouseButton(SDL_MOUSEBUTTONDOWN, x, y);
    mouseButton(SDL_MOUSEBUTTONUP, x, y);
  }
  void key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    push(event);
  }
  // The host's window is the only one there is.
  static SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
      if (SDL_Window* found = SDL_GetWindowFromID(id)) return found;
    }
    return nullptr;
  }
  void window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(theWindow());
    push(event);
  }
  void resizeWindow(int width, int height) {
    SDL_SetWindowSize(theWindow(), width, height);
    window(SDL_WINDOWEVENT_SIZE_CHANGED);
    host->advanceFrames(1);
  }
};

TEST_F(WindowHostFixture, ATerminationSignalEndsTheRunWithItsConventionalCode) {
  TerminationSignals::install();
  raise(SIGTERM);
  // Said before any frame notes it, so that a script's next command does not run.
  EXPECT_EQ(host->exitCode(), 128 + SIGTERM);
  EXPECT_EQ(host->run(), 128 + SIGTERM);
  TerminationSignals::reset();
}

TEST_F(WindowHostFixture, MouseButtonsBecomePressAndClickOnTheHitObject) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  mouseButton(SDL_MOUSEBUTTONUP, 12, 12);
  tap(150, 10);
  host->advanceFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown", "click"}));
}

TEST_F(WindowHostFixture, KeysArriveWithTheRuntimesCodesAndEscapeIsTheBackKey) {
  std::vector<std::uint32_t> codes;
  host->player().stage().addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& e) {
    codes.push_back(static_cast<events::KeyboardEvent&>(e).keyCode);
  });
  key(SDL_KEYDOWN, SDLK_w);
  key(SDL_KEYDOWN, SDLK_F2);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  host->advanceFrames(2);
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{87, 113, KeyMap::BACK}));
  // Nobody kept the back key from its default: the program ends as the device would end it.
  EXPECT_EQ(host->exitCode(), 0);
}

// A held key is one press: the back key's repeats do nothing (nor end the run, as a fresh press
// nobody takes does), and a dialog opened while a key is down waits to be shown until it is let
// go, so that the key's repeats cannot answer it.
TEST_F(WindowHostFixture, AHeldKeyRepeatsNoBackPressAndAnswersNoDialog) {
  // No message box system: the dialog is drawn over the stage, where it can be seen.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::vector<std::uint32_t> codes;
  host->player().stage().addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& e) {
    codes.push_back(static_cast<events::KeyboardEvent&>(e).keyCode);
  });
  for (int i = 0; i < 3; ++i) {
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = i == 0 ? SDLK_a : SDLK_ESCAPE;
    repeat.key.repeat = i == 0 ? 0 : 1;
    push(repeat);
  }
  host->advanceFrames(2);
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{65}));
  EXPECT_FALSE(host->exitCode());

  const auto dialog = NativeDialog::show("Exit", "Leave?", {"OK", "Cancel"});
  host->advanceFrames(3);
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_FALSE(dialog->panel());
  key(SDL_KEYUP, SDLK_a);
  host->advanceFrames(2);
  EXPECT_FALSE(dialog->panel());
  key(SDL_KEYUP, SDLK_ESCAPE);
  host->advanceFrames(2);
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_TRUE(dialog->panel());
  NativeDialog::reset();
}

TEST_F(WindowHostFixture, ResizedWindowMapsThePointerThroughTheStageTransform) {
  resizeWindow(400, 200);
  // The device's screen keeps its size; the window shows it twice as large.
  EXPECT_EQ(host->player().stage().windowWidth(), 200);
  EXPECT_EQ(host->player().frame().width(), 400);
  // Twice the size: window pixel (90, 90) is stage point (45, 45), on the button.
  tap(90, 90);
  // Window pixel (110, 110) is stage point (55, 55), beside it.
  mouseButton(SDL_MOUSEBUTTONDOWN, 110, 110);
  host->advanceFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown", "click"}));
}

TEST_F(WindowHostFixture, AWindowOfAnotherShapeShowsTheScreenCentredBetweenBars) {
  // 200 x 100 in 600 x 100: the screen at (200, 0), bars of 200 on either side.
  resizeWindow(600, 100);
  const render::PixelRect area = host->letterbox().area();
  EXPECT_EQ(area.x, 200);
  EXPECT_EQ(area.width, 200);
  EXPECT_EQ(area.height, 100);
  SDL_Surface* shown = SDL_GetWindowSurface(theWindow());
  ASSERT_NE(shown, nullptr);
  auto pixel = [shown](int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r, &g,
               &b);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  };
  EXPECT_EQ(pixel(100, 50), SdlWindow::BAR_COLOUR);
  EXPECT_EQ(pixel(210, 10), 0xFF0000u);  // the button, undistorted at the screen's corner
  EXPECT_EQ(pixel(500, 50), SdlWindow::BAR_COLOUR);
  // A press on the bar beside the button misses it; one on the button hits it.
  tap(190, 10);
  tap(240, 40);
  host->advanceFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown", "click"}));
}

TEST_F(WindowHostFixture, TheWindowHasAMinimumSizeAndF11TogglesFullScreenUnseenByTheProgram) {
  const SdlWindow::Size least = host->window().minimumSize();
  EXPECT_EQ(least.width, 150);
  EXPECT_EQ(least.height, 75);
  std::vector<std::uint32_t> codes;
  host->player().stage().addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& e) {
    codes.push_back(static_cast<events::KeyboardEvent&>(e).keyCode);
  });
  key(SDL_KEYDOWN, SDLK_F11);
  host->advanceFrames(1);
  EXPECT_TRUE(host->window().isFullScreen());
  key(SDL_KEYUP, SDLK_F11);
  key(SDL_KEYDOWN, SDLK_F11);
  host->advanceFrames(1);
  EXPECT_FALSE(host->window().isFullScreen());
  EXPECT_TRUE(codes.empty());
}

TEST_F(WindowHostFixture, AMinimisedWindowSuspendsTheAppUntilItIsShownAgain) {
  const std::uint64_t frames = host->player().loop().frameCount();
  const double at = host->player().loop().clock().nowMs();
  // Minimised now, restored by the desktop 80 ms later.
  window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  const SDL_TimerID restore = SDL_AddTimer(
      80,
      [](Uint32, void*) -> Uint32 {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_RESTORED;
        event.window.windowID = SDL_GetWindowID(theWindow());
        SDL_PushEvent(&event);
        return 0;
      },
      nullptr);
  const auto start = std::chrono::steady_clock::now();
  // Two frames of a millisecond each: they can only run once the window is back.
  host->advanceFrames(2);
  const auto waited = std::chrono::steady_clock::now() - start;
  SDL_RemoveTimer(restore);
  EXPECT_FALSE(host->isSuspended());
  EXPECT_GE(waited, std::chrono::milliseconds(80));
  EXPECT_EQ(host->player().loop().frameCount(), frames + 2);
  // The time the window was away is not the program's.
  EXPECT_LT(host->player().loop().clock().nowMs() - at, 60);
  // Focus alone suspends nothing.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  host->advanceFrames(1);
  EXPECT_FALSE(host->isSuspended());
}

TEST_F(WindowHostFixture, TheMouseWheelScrollsTheTextFieldUnderThePointer) {
  auto field = std::make_shared<display::TextField>();
  field->setY(50);
  field->setWidth(200);
  field->setHeight(40);
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  field->setText(text);
  host->player().stage().addChild(field);
  auto wheel = [this](int x, int y, int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    push(event);
  };
  wheel(100, 70, -2);  // towards the user: down the text
  host->advanceFrames(1);
  EXPECT_EQ(field->scrollV(), 1 + 2 * WindowHost::WHEEL_LINES);
  wheel(100, 70, 1);
  wheel(100, 10, 5);  // over the button, not the field
  host->advanceFrames(1);
  EXPECT_EQ(field->scrollV(), 1 + WindowHost::WHEEL_LINES);
  wheel(100, 70, 9);
  host->advanceFrames(1);
  EXPECT_EQ(field->scrollV(), 1);
}

TEST_F(WindowHostFixture, FocusLostAndGainedDeactivateAndActivate) {
  auto listener = std::make_shared<events::EventDispatcher>();
  for (const char* type : {events::Event::ACTIVATE, events::Event::DEACTIVATE}) {
    listener->addEventListener(type, [this](events::Event& e) { log.push_back(e.type()); });
  }
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  host->advanceFrames(1);
  EXPECT_FALSE(NativeApplication::instance()->isActive());
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  host->advanceFrames(1);
  EXPECT_TRUE(NativeApplication::instance()->isActive());
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

}  // namespace
}  // namespace runtime::system

namespace runtime::system {
namespace {

// Fingers on a touch screen: the first is the pointer (touch point 0, with mouse events), each
// further finger a touch point of its own, followed by its id until it is lifted.
TEST_F(WindowHostFixture, FingersAreTouchPointsFollowedByTheirIds) {
  std::vector<std::string> touches;
  for (const char* type : {events::TouchEvent::TOUCH_BEGIN, events::TouchEvent::TOUCH_MOVE,
                           events::TouchEvent::TOUCH_END}) {
    host->player().stage().addEventListener(type, [&](events::Event& e) {
      const auto& touch = static_cast<events::TouchEvent&>(e);
      touches.push_back(e.type() + ":" + std::to_string(touch.touchPointID) + "@" +
                        std::to_string(static_cast<int>(touch.stageX)) + "," +
                        std::to_string(static_cast<int>(touch.stageY)));
    });
  }
  const auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    push(event);
  };
  finger(SDL_FINGERDOWN, 11, 0.1f, 0.2f);
  finger(SDL_FINGERDOWN, 22, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 11, 0.1f, 0.2f);
  finger(SDL_FINGERMOTION, 22, 0.75f, 0.5f);
  finger(SDL_FINGERMOTION, 33, 0.75f, 0.5f);  // never touched down: ignored
  finger(SDL_FINGERUP, 22, 0.75f, 0.5f);
  host->advanceFrames(2);
  EXPECT_EQ(touches, (std::vector<std::string>{"touchBegin:0@20,20", "touchBegin:1@100,50",
                                               "touchEnd:0@20,20", "touchMove:1@150,50",
                                               "touchEnd:1@150,50"}));
  // The first finger pressed and clicked the button as the mouse would.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown", "click"}));
}

}  // namespace
}  // namespace runtime::system

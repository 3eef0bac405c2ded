/*
 * Exercises the application object: leaving through a handler, activation, key dispatch, and
 * errors that escape from event listeners. All tests work on the one shared instance, so whatever
 * they set on it must be undone afterwards. Errors travel from a throwing listener through the
 * installed sink to the listeners on uncaughtErrorEvents().
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/UncaughtErrorEvent.h"
#include "runtime/events/UncaughtErrorSink.h"
#include "runtime/system/NativeApplication.h"

namespace runtime::system {
namespace {

class NativeApplicationTest : public ::testing::Test {
 protected:
  // The listeners and the exit handler refer to local variables of a test that has already ended.
  // They have to go before setActive(true), which may send an activation event.
  void TearDown() override {
    app->removeAllEventListeners();
    app->uncaughtErrorEvents().removeAllEventListeners();
    app->setExitHandler({});
    app->setActive(true);
    events::UncaughtErrorSink::set({});
  }
  std::shared_ptr<NativeApplication> app = NativeApplication::instance();
};

TEST_F(NativeApplicationTest, ExitGoesThroughTheHostsHandler) {
  std::vector<int> codes;
  // With a handler set, exit() returns to the caller instead of ending the process, so the test
  // can go on and even call it a second time.
  app->setExitHandler([&codes](int code) { codes.push_back(code); });
  app->setSystemIdleMode(NativeApplication::IdleMode::KEEP_AWAKE);
  // The exit dialog's way out: idle mode back to normal, then code 0.
  app->setSystemIdleMode(NativeApplication::IdleMode::NORMAL);
  app->exit(0);
  EXPECT_EQ(app->systemIdleMode(), NativeApplication::IdleMode::NORMAL);
  EXPECT_EQ(codes, std::vector<int>{0});
  EXPECT_EQ(app->exitCode(), 0);
  app->exit(3);
  EXPECT_EQ(codes, (std::vector<int>{0, 3}));
}

TEST_F(NativeApplicationTest, WithoutAHandlerTheProcessEndsWithTheCode) {
  // The statement runs in a child process, so the exit ends that one and not the test run.
  EXPECT_EXIT(app->exit(7), ::testing::ExitedWithCode(7), "");
}

TEST_F(NativeApplicationTest, ActivationChangesReachEveryListener) {
  std::vector<std::string> seen;
  app->addEventListener(events::Event::DEACTIVATE,
                        [&seen](events::Event& e) { seen.push_back("app " + e.type()); });
  app->addEventListener(events::Event::ACTIVATE,
                        [&seen](events::Event& e) { seen.push_back("app " + e.type()); });
  // This dispatcher was never introduced to the application, yet it hears of the change, after the
  // application's own listeners.
  auto other = std::make_shared<events::EventDispatcher>();
  other->addEventListener(events::Event::DEACTIVATE,
                          [&seen](events::Event& e) { seen.push_back("other " + e.type()); });
  app->setActive(false);
  app->setActive(false);  // no change, no event
  app->setActive(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"app deactivate", "other deactivate", "app activate"}));
  EXPECT_TRUE(app->isActive());
}

TEST_F(NativeApplicationTest, TheBackKeyCanBeKeptFromLeaving) {
  std::vector<std::uint32_t> codes;
  app->addEventListener(events::KeyboardEvent::KEY_DOWN, [&codes](events::Event& event) {
    auto& key = static_cast<events::KeyboardEvent&>(event);
    codes.push_back(key.keyCode);
    // Only the back key is prevented, so the letter sent afterwards shows that the result depends
    // on the listener and not on the application being in some blocked state.
    if (key.keyCode == NativeApplication::BACK_KEY) {
      key.preventDefault();
    }
  });
  events::KeyboardEvent back(events::KeyboardEvent::KEY_DOWN);
  back.keyCode = NativeApplication::BACK_KEY;
  // The result is false when a listener prevented the default and true when the default may go
  // ahead.
  EXPECT_FALSE(app->dispatchKey(back));
  events::KeyboardEvent letter(events::KeyboardEvent::KEY_DOWN);
  letter.keyCode = 65;
  EXPECT_TRUE(app->dispatchKey(letter));
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{16777238u, 65u}));
}

TEST_F(NativeApplicationTest, ErrorsCaughtInHandlersBecomeNotifications) {
  app->installUncaughtErrorSink();
  std::vector<std::string> errors;
  app->uncaughtErrorEvents().addEventListener(
      events::UncaughtErrorEvent::UNCAUGHT_ERROR, [&errors](events::Event& event) {
        errors.push_back(static_cast<events::UncaughtErrorEvent&>(event).error);
      });
  auto source = std::make_shared<events::EventDispatcher>();
  // The exception's text must arrive as the error of the notification, and the second listener for
  // the same event must still be called.
  source->addEventListener("ping", [](events::Event&) { throw std::runtime_error("boom"); });
  int after = 0;
  source->addEventListener("ping", [&after](events::Event&) { ++after; });
  source->dispatchEvent(events::Event("ping"));
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});
  EXPECT_EQ(after, 1);  // the program goes on
}

TEST_F(NativeApplicationTest, AThrowingErrorListenerDoesNotLoop) {
  app->installUncaughtErrorSink();
  int calls = 0;
  app->uncaughtErrorEvents().addEventListener(
      events::UncaughtErrorEvent::UNCAUGHT_ERROR, [&calls](events::Event&) {
        ++calls;
        // This exception is raised while an error is being reported. If it were reported to the
        // same listeners it would come back here without end; a count of 1 shows that it is not.
        throw std::runtime_error("the error handler fails too");
      });
  app->reportUncaughtError("first");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace runtime::system

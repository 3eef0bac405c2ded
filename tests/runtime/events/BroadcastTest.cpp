/*
 * Checks events that go straight to the dispatchers listening for them, with no display tree
 * between. A dispatcher joins the broadcast list when it gains a listener for such an event and
 * leaves it when the last one goes or when it is destroyed. The list is reached through static
 * calls, so a dispatcher left alive by one test would upset the counts in another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/events/Broadcast.h"
#include "runtime/events/EventDispatcher.h"

namespace runtime::events {
namespace {

// Listens for the frame event from its constructor, before any shared_ptr owns it.
struct SelfTicker : EventDispatcher {
  std::vector<std::string>* log;
  std::string name;
  SelfTicker(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {
    // No shared pointer to this object exists yet, so joining the list can't depend on one. The
    // captured this stays valid because the listener is registered on the object itself.
    addEventListener(Event::ENTER_FRAME, [this](Event&) { this->log->push_back(this->name); });
  }
};

TEST(Broadcast, ReachesEveryListenerInOrderAtTargetOnly) {
  std::vector<std::string> log;
  auto a = std::make_shared<SelfTicker>(&log, "a");
  auto b = std::make_shared<SelfTicker>(&log, "b");
  auto unrelated = std::make_shared<EventDispatcher>();
  // This type is not the one being broadcast, so it adds nothing to the count below.
  unrelated->addEventListener("other", [&](Event&) { log.push_back("other"); });
  EXPECT_EQ(Broadcast::listenerCount(Event::ENTER_FRAME), 2u);
  Broadcast::dispatch(Event(Event::ENTER_FRAME));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(Broadcast, LeavesWithLastListenerOrOnDestruction) {
  std::vector<std::string> log;
  auto a = std::make_shared<SelfTicker>(&log, "a");
  auto b = std::make_shared<SelfTicker>(&log, "b");
  a->removeAllEventListeners();
  EXPECT_EQ(Broadcast::listenerCount(Event::ENTER_FRAME), 1u);
  // Destruction alone must take the dispatcher off the list, or the next broadcast would call into
  // freed memory.
  b.reset();
  EXPECT_EQ(Broadcast::listenerCount(Event::ENTER_FRAME), 0u);
  Broadcast::dispatch(Event(Event::ENTER_FRAME));
  EXPECT_TRUE(log.empty());

  auto c = std::make_shared<EventDispatcher>();
  auto listener = c->addEventListener(Event::ACTIVATE, [](Event&) {});
  EXPECT_EQ(Broadcast::listenerCount(Event::ACTIVATE), 1u);
  // Removing the only listener is enough to leave the list, though the dispatcher lives on.
  c->removeEventListener(Event::ACTIVATE, listener);
  EXPECT_EQ(Broadcast::listenerCount(Event::ACTIVATE), 0u);
}

TEST(Broadcast, ChangesDuringBroadcast) {
  std::vector<std::string> log;
  std::shared_ptr<SelfTicker> late;
  std::shared_ptr<SelfTicker> doomed;
  auto first = std::make_shared<EventDispatcher>();
  // Registered before doomed, so that this listener runs while doomed is still waiting for its
  // turn.
  first->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    log.push_back("first");
    doomed.reset();  // destroyed before its turn
    // Made once, in the first broadcast. A dispatcher that joins during a broadcast is first
    // called by the next one, so the logs read "first", then "first", "late".
    if (!late) late = std::make_shared<SelfTicker>(&log, "late");
  });
  doomed = std::make_shared<SelfTicker>(&log, "doomed");
  Broadcast::dispatch(Event(Event::ENTER_FRAME));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  Broadcast::dispatch(Event(Event::ENTER_FRAME));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Broadcast, ListenerThatFreesItsOwnDispatcher) {
  auto owner = std::make_shared<EventDispatcher>();
  std::weak_ptr<EventDispatcher> watch = owner;
  // The variable owner is the only lasting reference, so the dispatcher loses it in the middle of
  // its own callback. The broadcast must still finish, and the object is gone once it returns.
  owner->addEventListener(Event::ENTER_FRAME, [&](Event&) { owner.reset(); });
  Broadcast::dispatch(Event(Event::ENTER_FRAME));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Broadcast::listenerCount(Event::ENTER_FRAME), 0u);
}

}  // namespace
}  // namespace runtime::events

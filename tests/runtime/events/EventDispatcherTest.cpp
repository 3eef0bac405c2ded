/*
 * Pins down how events travel from the root to the target and back, and in which order listeners
 * run. A dispatch builds its path by following eventParent from the target, runs capture listeners
 * on the way down, then the target's own, then the bubbling ones. Other tests change listeners,
 * free dispatchers or throw during a dispatch, and check that the rest of it still behaves.
 * Listeners are shared objects, and several tests turn on who owns them and for how long.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::events {
namespace {

// A dispatcher with a parent link, standing in for a display node.
struct Node : EventDispatcher {
  // The child owns its parent, so holding the leaf keeps the whole chain alive, while the root
  // holds nothing below it.
  std::shared_ptr<Node> parent;
  // Null at the root ends the path.
  EventDispatcher* eventParent() const override { return parent.get(); }
};

// Three linked nodes and a shared log. Listeners added by record write to the log through this, so
// the chain must outlive each dispatch that reaches them.
struct Chain {
  std::shared_ptr<Node> root = std::make_shared<Node>();
  std::shared_ptr<Node> middle = std::make_shared<Node>();
  std::shared_ptr<Node> leaf = std::make_shared<Node>();
  std::vector<std::string> log;
  Chain() {
    middle->parent = root;
    leaf->parent = middle;
  }
  // The listener appends its name when called, so the log shows the order of the calls.
  void record(const std::shared_ptr<Node>& node, const std::string& name, bool capture,
              int priority = 0) {
    node->addEventListener(
        "ev", [this, name](Event&) { log.push_back(name); }, capture, priority);
  }
};

TEST(EventDispatcher, CaptureTargetBubbleOrder) {
  Chain c;
  c.record(c.root, "root-capture", true);
  c.record(c.middle, "middle-capture", true);
  c.record(c.leaf, "leaf-capture", true);  // capture listeners of the target do not run
  c.record(c.leaf, "leaf", false);
  c.record(c.middle, "middle-bubble", false);
  c.record(c.root, "root-bubble", false);
  std::vector<EventPhase> phases;
  // The middle node is passed twice, once on the way down and once on the way up. The target stays
  // the leaf throughout, while currentTarget is the node whose listeners are running.
  c.middle->addEventListener("ev", [&](Event& e) {
    phases.push_back(e.eventPhase());
    EXPECT_EQ(e.target(), c.leaf.get());
    EXPECT_EQ(e.currentTarget(), c.middle.get());
  });
  c.middle->addEventListener(
      "ev", [&](Event& e) { phases.push_back(e.eventPhase()); }, true);

  Event bubbling("ev", true);
  // The result is true because no listener prevented the default.
  EXPECT_TRUE(c.leaf->dispatchEvent(bubbling));
  EXPECT_EQ(c.log, (std::vector<std::string>{"root-capture", "middle-capture", "leaf",
                                             "middle-bubble", "root-bubble"}));
  EXPECT_EQ(phases,
            (std::vector<EventPhase>{EventPhase::CAPTURING_PHASE, EventPhase::BUBBLING_PHASE}));
  EXPECT_EQ(bubbling.currentTarget(), nullptr);

  c.log.clear();
  // An event that doesn't bubble still goes through the capture phase and stops after the target.
  c.leaf->dispatchEvent(Event("ev", false));
  EXPECT_EQ(c.log, (std::vector<std::string>{"root-capture", "middle-capture", "leaf"}));
}

TEST(EventDispatcher, PriorityThenRegistrationOrder) {
  Chain c;
  c.record(c.leaf, "a0", false, 0);
  c.record(c.leaf, "b5", false, 5);
  c.record(c.leaf, "c0", false, 0);
  // The smallest int can't be negated without overflow, so an order worked out by negating or
  // subtracting priorities would break here.
  c.record(c.leaf, "dmin", false, std::numeric_limits<int>::min());
  c.record(c.leaf, "e5", false, 5);
  c.leaf->dispatchEvent(Event("ev"));
  // Higher priorities come first and equal ones keep their order of registration: b5 before e5, a0
  // before c0.
  EXPECT_EQ(c.log, (std::vector<std::string>{"b5", "e5", "a0", "c0", "dmin"}));
}

TEST(EventDispatcher, StopPropagationFinishesCurrentObject) {
  Chain c;
  c.middle->addEventListener("ev", [](Event& e) { e.stopPropagation(); });
  // A second listener on the same node still runs after the stop, and only the nodes further along
  // the path are skipped.
  c.record(c.middle, "middle-second", false);
  c.record(c.root, "root", false);
  c.leaf->dispatchEvent(Event("ev", true));
  EXPECT_EQ(c.log, (std::vector<std::string>{"middle-second"}));

  Chain d;
  // Stopped at the root during capture, the event never gets down to its own target.
  d.root->addEventListener(
      "ev", [](Event& e) { e.stopPropagation(); }, true);
  d.record(d.leaf, "leaf", false);
  d.leaf->dispatchEvent(Event("ev", true));
  EXPECT_TRUE(d.log.empty());
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRest) {
  Chain c;
  // Unlike stopPropagation, this also skips the listeners still waiting on the same node.
  c.leaf->addEventListener("ev", [](Event& e) { e.stopImmediatePropagation(); });
  c.record(c.leaf, "leaf-second", false);
  c.record(c.root, "root", false);
  c.leaf->dispatchEvent(Event("ev", true));
  EXPECT_TRUE(c.log.empty());
}

TEST(EventDispatcher, PreventDefaultOnlyForCancelable) {
  auto d = std::make_shared<EventDispatcher>();
  d->addEventListener("ev", [](Event& e) { e.preventDefault(); });
  Event cancelable("ev", false, true);
  // False tells the caller that a listener prevented the default action.
  EXPECT_FALSE(d->dispatchEvent(cancelable));
  EXPECT_TRUE(cancelable.isDefaultPrevented());
  // The same listener runs here, but preventDefault has no effect on an event that can't be
  // cancelled.
  EXPECT_TRUE(d->dispatchEvent(Event("ev", false, false)));
}

TEST(EventDispatcher, ListenerIdentity) {
  auto d = std::make_shared<EventDispatcher>();
  int calls = 0;
  // Created apart from the dispatcher so that one object can be registered more than once. A
  // registration is identified by the type, this object and the capture flag, and the priority is
  // no part of it.
  auto listener = Listener::create([&](Event&) { ++calls; });
  d->addEventListener("ev", listener);
  d->addEventListener("ev", listener, false, 9);  // already there: ignored
  d->addEventListener("ev", listener, true);      // capture is another registration
  EXPECT_TRUE(d->hasEventListener("ev", listener));
  EXPECT_TRUE(d->hasEventListener("ev", listener, true));
  d->dispatchEvent(Event("ev"));
  // One call and not two, because the capture registration doesn't run at the target.
  EXPECT_EQ(calls, 1);
  d->removeEventListener("ev", listener);
  EXPECT_FALSE(d->hasEventListener("ev", listener));
  // Asked without a listener, the check still finds the capture registration, which needs a
  // removal of its own.
  EXPECT_TRUE(d->hasEventListener("ev"));
  d->removeEventListener("ev", listener, true);
  EXPECT_FALSE(d->hasEventListener("ev"));
  d->dispatchEvent(Event("ev"));
  EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, ChangesDuringDispatchApplyToTheNextOne) {
  auto d = std::make_shared<EventDispatcher>();
  std::vector<std::string> log;
  auto late = Listener::create([&](Event&) { log.push_back("late"); });
  auto removed = Listener::create([&](Event&) { log.push_back("removed"); });
  // Declared ahead of the lambda so that it can name its own registration. It is set by the time
  // the dispatch runs.
  ListenerRef self;
  self = d->addEventListener("ev", [&](Event&) {
    log.push_back("first");
    // An addition waits for the next dispatch, while a removal holds at once, even for a listener
    // whose turn has not come. The first log therefore has neither "late" nor "removed".
    d->addEventListener("ev", late);
    d->removeEventListener("ev", removed);
    d->removeEventListener("ev", self);
  });
  d->addEventListener("ev", removed);
  d->dispatchEvent(Event("ev"));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  d->dispatchEvent(Event("ev"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, WeakListenerDoesNotKeepItsHandlerAlive) {
  auto d = std::make_shared<EventDispatcher>();
  int calls = 0;
  // The last argument makes the registration weak, so held is the only owner of the listener.
  auto held = d->addEventListener(
      "ev", [&](Event&) { ++calls; }, false, 0, true);
  d->dispatchEvent(Event("ev"));
  EXPECT_EQ(calls, 1);
  held.reset();
  // The registration counts as gone as soon as its listener dies, with no call to remove it.
  EXPECT_FALSE(d->hasEventListener("ev"));
  d->dispatchEvent(Event("ev"));
  EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, BoundListenerHoldsOwnerWeakly) {
  struct Owner : EventDispatcher {
    int calls = 0;
    void onEvent(Event&) { ++calls; }
  };
  auto owner = std::make_shared<Owner>();
  std::weak_ptr<Owner> watch = owner;
  // A strong reference here would make a cycle, from the owner through its listener back to the
  // owner, and the owner would never be freed.
  owner->addEventListener("ev", Listener::bind(owner, &Owner::onEvent));
  owner->dispatchEvent(Event("ev"));
  EXPECT_EQ(owner->calls, 1);

  // Listening to another dispatcher: the registration goes with the owner.
  auto source = std::make_shared<EventDispatcher>();
  source->addEventListener("ev", Listener::bind(owner, &Owner::onEvent));
  EXPECT_TRUE(source->hasEventListener("ev"));
  owner.reset();
  EXPECT_TRUE(watch.expired());  // no cycle through its own listener
  EXPECT_FALSE(source->hasEventListener("ev"));
  source->dispatchEvent(Event("ev"));
}

TEST(EventDispatcher, ListenerBoundToALifetimeEndsWithIt) {
  // An owner no shared pointer holds, listening from its constructor.
  struct Owner {
    explicit Owner(EventDispatcher& source) {
      // Nothing here is held by a shared pointer, so the binding watches the lifetime member and
      // uses the plain this pointer only while that lives.
      source.addEventListener("ev", Listener::bind(lifetime, this, &Owner::onEvent));
      source.addEventListener("other", Listener::bind(lifetime, [this](Event&) { ++calls; }));
    }
    void onEvent(Event&) { ++calls; }
    int calls = 0;
    Lifetime lifetime;
  };
  auto source = std::make_shared<EventDispatcher>();
  auto owner = std::make_unique<Owner>(*source);
  source->dispatchEvent(Event("ev"));
  source->dispatchEvent(Event("other"));
  EXPECT_EQ(owner->calls, 2);
  owner.reset();
  EXPECT_FALSE(source->hasEventListener("ev"));
  EXPECT_FALSE(source->hasEventListener("other"));
  source->dispatchEvent(
      Event("ev"));  // under the sanitizers, a call here would be a use after free
  source->dispatchEvent(Event("other"));
}

TEST(EventDispatcher, PathStaysAliveWhenFreedInCallback) {
  auto c = std::make_unique<Chain>();
  // Weak pointers, so that the test can watch the nodes without keeping them alive.
  std::weak_ptr<Node> leaf = c->leaf, root = c->root;
  int rootCalls = 0;
  c->leaf->addEventListener("ev", [&](Event& e) {
    c.reset();  // drops every owner of the chain
    EXPECT_FALSE(leaf.expired());
    EXPECT_NE(e.target(), nullptr);
  });
  root.lock()->addEventListener("ev", [&](Event&) { ++rootCalls; });
  Event event("ev", true);
  // The pointer from lock() also holds the leaf until this statement ends, so the expired checks
  // have to come after it.
  leaf.lock()->dispatchEvent(event);
  EXPECT_EQ(rootCalls, 1);
  EXPECT_TRUE(leaf.expired());
  EXPECT_TRUE(root.expired());
  // The event outlives the chain, so a target left in it would dangle.
  EXPECT_EQ(event.target(), nullptr);
}

TEST(EventDispatcher, ThrowingListenerIsReportedAndDispatchGoesOn) {
  std::vector<std::string> reports;
  UncaughtErrorSink::set([&](const std::string& text) { reports.push_back(text); });
  auto d = std::make_shared<EventDispatcher>();
  int after = 0;
  d->addEventListener("ev", [](Event&) { throw std::runtime_error("boom"); });
  // A thrown int carries no message, so it is reported with a fixed text.
  d->addEventListener("ev", [](Event&) { throw 42; });
  d->addEventListener("ev", [&](Event&) { ++after; });
  d->dispatchEvent(Event("ev"));
  // The handler writes to a local vector by reference, so it has to be taken out before the test
  // returns.
  UncaughtErrorSink::set(nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"boom", "unknown exception"}));
  EXPECT_EQ(after, 1);
}

TEST(EventDispatcher, RedispatchSendsAClone) {
  auto a = std::make_shared<EventDispatcher>();
  auto b = std::make_shared<EventDispatcher>();
  MouseEvent* seen = nullptr;
  // Copied out inside the listener, because the clone that seen points to need not outlive the
  // inner dispatch.
  double seenX = 0;
  b->addEventListener(MouseEvent::CLICK, [&](Event& e) {
    seen = dynamic_cast<MouseEvent*>(&e);
    seenX = seen ? seen->stageX : -1;
    EXPECT_EQ(e.target(), b.get());
  });
  a->addEventListener(MouseEvent::CLICK, [&](Event& e) { b->dispatchEvent(e); });
  MouseEvent click(MouseEvent::CLICK);
  click.stageX = 7;
  a->dispatchEvent(click);
  ASSERT_NE(seen, nullptr);
  // Only the addresses are compared, and the clone is not read again.
  EXPECT_NE(seen, &click);
  EXPECT_EQ(seenX, 7);
  // The second dispatch set its target on the clone, so the original still names a.
  EXPECT_EQ(click.target(), a.get());
  EXPECT_FALSE(MouseEvent(MouseEvent::ROLL_OVER).bubbles());
  EXPECT_TRUE(MouseEvent(MouseEvent::MOUSE_OVER).bubbles());
}

TEST(EventDispatcher, ListenerRemovesItselfThroughTheEvent) {
  auto d = std::make_shared<EventDispatcher>();
  // Weak, so that the dispatcher is the listener's only lasting owner and expiry proves that the
  // registration is gone.
  std::weak_ptr<Listener> watch;
  int calls = 0;
  watch = d->addEventListener("ev", [&](Event& e) {
    ++calls;
    EXPECT_EQ(e.currentListener(), watch.lock());
    // The event carries both the dispatcher and the running listener, so a handler can remove
    // itself without keeping a reference of its own.
    e.currentTarget()->removeEventListener(e.type(), e.currentListener());
  });
  d->dispatchEvent(Event("ev"));
  d->dispatchEvent(Event("ev"));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired());
}

TEST(EventDispatcher, CopiesCarryNoDispatchState) {
  auto d = std::make_shared<EventDispatcher>();
  std::shared_ptr<Event> kept;
  d->addEventListener("ev", [&](Event& e) {
    e.stopPropagation();
    // Cloned in the middle of a dispatch, when the target, the phase and the current listener are
    // all set.
    kept = e.clone();
  });
  MouseEvent click("ev", true, true);
  click.stageX = 3;
  d->dispatchEvent(click);
  ASSERT_NE(kept, nullptr);
  // The dispatch state starts blank in a copy, while the settings and the subclass fields, such as
  // stageX, come along.
  EXPECT_EQ(kept->target(), nullptr);
  EXPECT_EQ(kept->currentListener(), nullptr);
  EXPECT_EQ(kept->eventPhase(), EventPhase::NONE);
  EXPECT_TRUE(kept->bubbles());
  EXPECT_EQ(static_cast<MouseEvent&>(*kept).stageX, 3);
}

TEST(EventDispatcher, WillTriggerLooksUpThePath) {
  Chain c;
  EXPECT_FALSE(c.leaf->willTrigger("ev"));
  c.record(c.root, "root", false);
  // willTrigger also asks the ancestors, where hasEventListener looks at the node alone.
  EXPECT_TRUE(c.leaf->willTrigger("ev"));
  EXPECT_FALSE(c.leaf->hasEventListener("ev"));
}

TEST(EventDispatcher, StackOwnedDispatcherWorks) {
  // With no shared pointer to hold, the dispatch must work without extending the object's life.
  EventDispatcher d;
  int calls = 0;
  d.addEventListener("ev", [&](Event& e) {
    ++calls;
    EXPECT_EQ(e.target(), &d);
  });
  d.dispatchEvent(Event("ev"));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace runtime::events

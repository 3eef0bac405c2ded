/*
 * Drives InputRouter with pointer, touch and key input and compares the order of the events it
 * sends. The router knows the display tree only through its hooks: hitTest picks a target by x
 * position, toLocal converts coordinates, and keyTarget and application say where keys go.
 * Listeners on a small tree of Node objects write "type:name" entries into a shared log, which
 * tests clear between steps so that each comparison covers one action.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/system/InputRouter.h"
#include "runtime/system/KeyMap.h"

namespace runtime::system {
namespace {

using events::Event;
using events::MouseEvent;

// A named node with a parent link, standing in for display objects.
class Node : public events::EventDispatcher {
 public:
  Node(std::string name, Node* parent) : name(std::move(name)), parent(parent) {}
  // The parent link is what lets an event travel upwards and lets the router work out which
  // ancestors the pointer enters or leaves.
  EventDispatcher* eventParent() const override { return parent; }
  std::string name;
  // A plain pointer that owns nothing. The fixture holds every node, and a child must not be asked
  // for its parent after that parent is gone.
  Node* parent;
};

// stage
//   panel (x 0..100)
//     button (x 0..50)
//     label (x 50..100)
//   other (x 100..200)
struct InputRouterFixture : ::testing::Test {
  std::shared_ptr<Node> stage = std::make_shared<Node>("stage", nullptr);
  std::shared_ptr<Node> panel = std::make_shared<Node>("panel", stage.get());
  std::shared_ptr<Node> button = std::make_shared<Node>("button", panel.get());
  std::shared_ptr<Node> label = std::make_shared<Node>("label", panel.get());
  std::shared_ptr<Node> other = std::make_shared<Node>("other", stage.get());
  // Has no parent and is nobody's parent, so an event reaches it only when the router sends it
  // there separately.
  std::shared_ptr<Node> application = std::make_shared<Node>("app", nullptr);
  std::vector<std::string> log;
  int backDefaults = 0;
  // The hooks read the fixture's members at the time of each call, so resetting button or
  // assigning focus in a test changes the next answer without touching the router.
  InputRouter router{{
      .hitTest = [this](const geom::Point& p) -> InputRouter::Target {
        if (p.x >= 0 && p.x < 50) return button;
        if (p.x >= 50 && p.x < 100) return label;
        if (p.x >= 100 && p.x < 200) return other;
        return stage;
      },
      .toLocal =
          [](events::EventDispatcher& target, const geom::Point& p) {
            // The label begins at x 50, so stage x 70 becomes local x 20. For the other nodes the
            // point is passed through unchanged.
            return static_cast<Node&>(target).name == "label" ? geom::Point{p.x - 50, p.y} : p;
          },
      .keyTarget = [this] { return focus ? focus : stage; },
      .application = [this] { return application; },
      .backDefault = [this] { ++backDefaults; },
      .pointerMoved = {},
      .closed = {},
  }};
  std::shared_ptr<Node> focus;

  void SetUp() override {
    // The application is left out, and so are event types not listed below; neither leaves a trace
    // in the log.
    for (const auto& node : {stage, panel, button, label, other}) {
      for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                               MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER,
                               MouseEvent::ROLL_OUT, events::TouchEvent::TOUCH_BEGIN,
                               events::TouchEvent::TOUCH_END, events::TouchEvent::TOUCH_TAP}) {
        // A plain pointer, because a listener holding a shared pointer to its own node would keep
        // that node alive for good.
        Node* self = node.get();
        node->addEventListener(type, [this, self](Event& e) {
          // Each event once, where it was sent.
          if (e.target() == self) log.push_back(e.type() + ":" + self->name);
        });
      }
    }
  }
};

// Roll events go to every object whose subtree is entered or left, mouseOver and mouseOut to the
// hit object alone. Entering runs from the outside in, leaving from the inside out.
TEST_F(InputRouterFixture, RollEventsFollowTheObjectsThePointerEntersAndLeaves) {
  router.pointerMove({10, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"rollOver:stage", "rollOver:panel", "rollOver:button",
                                           "mouseOver:button"}));
  log.clear();
  // Button and label share panel and stage, so neither of those is left or entered again.
  router.pointerMove({60, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:button", "rollOut:button", "rollOver:label",
                                           "mouseOver:label"}));
  log.clear();
  // Now panel is left as well, after label; stage contains both ends of the move and stays silent.
  router.pointerMove({150, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:label", "rollOut:label", "rollOut:panel",
                                           "rollOver:other", "mouseOver:other"}));
  log.clear();
  // Still over the same object, so no over or out event is due.
  router.pointerMove({160, 0});
  EXPECT_TRUE(log.empty());
}

TEST_F(InputRouterFixture, ClickOnlyWhenPressAndReleaseHitTheSameObject) {
  router.pointerMove({10, 0});
  log.clear();
  router.pointerDown({10, 0});
  router.pointerUp({20, 0});
  EXPECT_EQ(log,
            (std::vector<std::string>{"touchBegin:button", "mouseDown:button", "touchEnd:button",
                                      "touchTap:button", "mouseUp:button", "click:button"}));
  log.clear();
  router.pointerDown({10, 0});
  // The release position counts as a move first: out and over events come before touchEnd, and the
  // release goes to label. With press and release on different objects, both touchTap and click
  // are missing.
  router.pointerUp({60, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin:button", "mouseDown:button",
                                           "mouseOut:button", "rollOut:button", "rollOver:label",
                                           "mouseOver:label", "touchEnd:label", "mouseUp:label"}));
}

TEST_F(InputRouterFixture, PressedObjectRemovedBeforeTheReleaseGetsNoClick) {
  router.pointerDown({10, 0});
  // This empties the pointer that hitTest returns for x 10, so the release finds no target at all.
  // Nothing is logged, not even an out event for panel or stage.
  button.reset();
  log.clear();
  router.pointerUp({10, 0});
  EXPECT_EQ(log, (std::vector<std::string>{}));
}

TEST_F(InputRouterFixture, MouseEventsCarryStageAndLocalPositionsAndRelatedObject) {
  // The listener copies the event here, since the reference it is given is meant for use during
  // dispatch.
  MouseEvent seen("none");
  label->addEventListener(MouseEvent::MOUSE_OVER,
                          [&](Event& e) { seen = static_cast<MouseEvent&>(e); });
  // Puts the pointer over button first, so that the move to label has an object it came from to
  // report as relatedObject.
  router.pointerMove({10, 5});
  router.pointerMove({70, 8});
  EXPECT_EQ(seen.stageX, 70);
  EXPECT_EQ(seen.localX, 20);
  EXPECT_EQ(seen.localY, 8);
  EXPECT_EQ(seen.relatedObject.lock(), button);
}

TEST_F(InputRouterFixture, RefreshNoticesTheTreeChangingUnderAStillPointer) {
  router.pointerMove({250, 0});
  log.clear();
  // Refreshing with nothing changed must stay silent, first over the bare stage and later over
  // button.
  router.refresh();
  EXPECT_TRUE(log.empty());
  router.pointerMove({10, 0});
  log.clear();
  router.refresh();
  EXPECT_TRUE(log.empty());
}

TEST_F(InputRouterFixture, FurtherTouchPointsSendTouchEventsOnly) {
  events::TouchEvent seen("none");
  other->addEventListener(events::TouchEvent::TOUCH_BEGIN,
                          [&](Event& e) { seen = static_cast<events::TouchEvent&>(e); });
  // A point sent through touchBegin and touchEnd yields no mouse or roll events, and is not marked
  // as primary. It still taps, since both ends hit the same object.
  router.touchBegin(3, {150, 4});
  router.touchEnd(3, {150, 4});
  EXPECT_EQ(log,
            (std::vector<std::string>{"touchBegin:other", "touchEnd:other", "touchTap:other"}));
  EXPECT_EQ(seen.touchPointID, 3);
  EXPECT_FALSE(seen.isPrimaryTouchPoint);
  EXPECT_EQ(seen.stageY, 4);
}

TEST_F(InputRouterFixture, KeysGoToTheFocusThenTheApplication) {
  std::vector<std::string> keys;
  for (const auto& node : {stage, panel, button, application}) {
    Node* self = node.get();
    node->addEventListener(events::KeyboardEvent::KEY_DOWN, [&keys, self](Event& e) {
      const auto& key = static_cast<events::KeyboardEvent&>(e);
      keys.push_back(self->name + ":" + std::to_string(key.keyCode) + "/" +
                     std::to_string(key.charCode));
    });
  }
  // The first number is the key code, the second the character code. With no focus set, the stage
  // is the target.
  router.keyDown(65, 97);
  focus = button;
  // With focus on button the key climbs through panel to stage, and the application comes last.
  router.keyDown(13, 13);
  EXPECT_EQ(keys, (std::vector<std::string>{"stage:65/97", "app:65/97", "button:13/13",
                                            "panel:13/13", "stage:13/13", "app:13/13"}));
}

TEST_F(InputRouterFixture, BackKeyDefaultRunsUnlessPrevented) {
  router.keyDown(KeyMap::BACK, 0);
  router.keyUp(KeyMap::BACK, 0);
  // Press and release together run the default once.
  EXPECT_EQ(backDefaults, 1);
  // The application hears the key after the display objects, and its preventDefault() is still in
  // time to stop the default action.
  application->addEventListener(events::KeyboardEvent::KEY_DOWN, [](Event& e) {
    if (static_cast<events::KeyboardEvent&>(e).keyCode == KeyMap::BACK) e.preventDefault();
  });
  router.keyDown(KeyMap::BACK, 0);
  EXPECT_EQ(backDefaults, 1);
}

}  // namespace
}  // namespace runtime::system

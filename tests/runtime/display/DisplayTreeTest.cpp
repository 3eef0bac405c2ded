/*
 * Exercises the display list as a tree: which events adding and removing send, how child order and
 * reparenting work, who owns whom, and how root, visibility and revision numbers follow from a
 * node's ancestors. Trees are built from named sprites, so that an order of events or children can
 * be compared as plain text. Parents hold their children strongly, while the link back to the
 * parent does not keep the parent alive. Several tests change the tree from inside a listener,
 * because a dispatch has to cope with objects that move or vanish while it runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace runtime::display {
namespace {

using events::Event;

std::shared_ptr<Sprite> named(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  return s;
}

// Records the stage and tree events of a set of objects into one log.
struct EventLog {
  std::vector<std::string> lines;
  void watch(const std::shared_ptr<DisplayObject>& object) {
    for (const char* type :
         {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
      // The listener keeps raw pointers to the log and the object. A shared pointer here would
      // make the object own itself through its own listener. The log has to outlive any event the
      // watched objects still send.
      object->addEventListener(type, [this, o = object.get(), type](Event& e) {
        // Events that reach this listener from a descendant are dropped, so a line stands for an
        // event aimed at the named object itself.
        if (e.target() == o) lines.push_back(o->name() + ":" + type);
      });
    }
  }
};

TEST(DisplayTree, AddedAndStageEventsInOrder) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto parent = named("parent");
  auto child = named("child");
  auto grandchild = named("grandchild");
  EventLog log;
  for (auto o : {parent, child, grandchild}) log.watch(o);
  child->addChild(grandchild);
  parent->addChild(child);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"grandchild:added", "child:added"}));
  log.lines.clear();

  // Just the parent is "added", because the links below it don't change. The whole subtree does
  // gain a stage, and hears of it from the top down.
  stage->addChild(parent);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"parent:added", "parent:addedToStage",
                                                 "child:addedToStage", "grandchild:addedToStage"}));
  EXPECT_EQ(grandchild->stage(), stage.get());
  log.lines.clear();

  stage->removeChild(parent.get());
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"parent:removed", "parent:removedFromStage",
                                      "child:removedFromStage", "grandchild:removedFromStage"}));
  EXPECT_EQ(grandchild->stage(), nullptr);
  EXPECT_EQ(parent->parent(), nullptr);
}

TEST(DisplayTree, StageIsReachableDuringRemovedFromStage) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto child = named("child");
  stage->addChild(child);
  Stage* seen = nullptr;
  // The stage is read inside the listener because the pointer is already null once removeChild
  // returns.
  child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { seen = child->stage(); });
  stage->removeChild(child.get());
  EXPECT_EQ(seen, stage.get());
}

TEST(DisplayTree, ListenerMovingTheChildDuringAddedWins) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto elsewhere = named("elsewhere");
  auto child = named("child");
  int addedToStage = 0;
  child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++addedToStage; });
  child->addEventListener(Event::ADDED, [&](Event& e) {
    // The parent check stops a loop: moving the child sends ADDED again, this time with elsewhere
    // as its parent, and that second event must not move it once more.
    if (e.target() == child.get() && child->parent() == stage.get()) elsewhere->addChild(child);
  });
  stage->addChild(child);
  EXPECT_EQ(child->parent(), elsewhere.get());
  EXPECT_EQ(stage->numChildren(), 0);
  EXPECT_EQ(addedToStage, 0);  // it left the stage before its turn
}

TEST(DisplayTree, ChildListOperations) {
  auto root = named("root");
  auto a = named("a"), b = named("b"), c = named("c");
  root->addChild(a);
  root->addChild(b);
  root->addChildAt(c, 0);
  // Joins the names from bottom to top, so "cab" means c is at index 0 and b is drawn last.
  auto order = [&] {
    std::string s;
    for (const auto& child : root->children()) s += child->name();
    return s;
  };
  EXPECT_EQ(order(), "cab");
  // The index counts in the list after the child has been taken out: "cab" without c is "ab", and
  // c at 2 gives "abc".
  root->setChildIndex(c.get(), 2);
  EXPECT_EQ(order(), "abc");
  root->swapChildren(a.get(), c.get());
  EXPECT_EQ(order(), "cba");
  root->addChild(c);  // already a child: moves to the top
  EXPECT_EQ(order(), "bac");
  EXPECT_EQ(root->getChildByName("a"), a);
  EXPECT_EQ(root->getChildByName("zz"), nullptr);
  EXPECT_EQ(root->getChildIndex(a.get()), 1);
  // An object counts as containing itself.
  EXPECT_TRUE(root->contains(root.get()));
  EXPECT_TRUE(root->contains(a.get()));

  auto other = named("other");
  other->addChild(a);  // reparenting takes it away from root
  EXPECT_EQ(order(), "bc");
  EXPECT_EQ(a->parent(), other.get());
  root->removeChildren();
  EXPECT_EQ(root->numChildren(), 0);
}

// A wrong object gives invalid_argument and a wrong index gives out_of_range. The root has one
// child here, so index 1 is already one past the end for getChildAt.
TEST(DisplayTree, InvalidOperationsThrow) {
  auto root = named("root");
  auto child = named("child");
  root->addChild(child);
  auto stranger = named("stranger");
  EXPECT_THROW(root->removeChild(stranger.get()), std::invalid_argument);
  EXPECT_THROW(root->getChildAt(1), std::out_of_range);
  EXPECT_THROW(root->addChildAt(stranger, 5), std::out_of_range);
  // The root is an ancestor of child, so accepting this would close a cycle of owning pointers.
  // The next line is the shortest such cycle.
  EXPECT_THROW(child->addChild(root), std::invalid_argument);
  EXPECT_THROW(child->addChild(child), std::invalid_argument);
  EXPECT_THROW(root->addChild(nullptr), std::invalid_argument);
  // A stage is the top of a tree and is refused as a child.
  EXPECT_THROW(root->addChild(std::make_shared<Stage>(1, 1)), std::invalid_argument);
}

TEST(DisplayTree, ParentOwnsChildrenAndNoCyclesLeak) {
  std::weak_ptr<Sprite> watchChild;
  std::weak_ptr<Sprite> watchParent;
  {
    auto parent = named("parent");
    auto child = named("child");
    parent->addChild(child);
    // A listener that refers to its own node, held weakly.
    child->addEventListener(
        "ev", events::Listener::bind(child, [](Sprite& self, Event&) { self.setX(1); }));
    watchChild = child;
    watchParent = parent;
    // Drops the test's own reference, so that the parent's is the one left.
    child.reset();
    EXPECT_FALSE(watchChild.expired());  // the parent keeps it
  }
  // Leaving the scope frees the parent, which releases the child. A listener that held the child
  // strongly would keep it alive past this point.
  EXPECT_TRUE(watchParent.expired());
  EXPECT_TRUE(watchChild.expired());
}

TEST(DisplayTree, ChildSurvivesParentAndLosesLink) {
  auto child = named("child");
  {
    auto parent = named("parent");
    parent->addChild(child);
  }
  // The parent's destruction clears the link, so a child that outlives it sees null and not a
  // dangling pointer.
  EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayTree, RemovedDuringDispatchFinishesSafely) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto parent = named("parent");
  auto child = named("child");
  stage->addChild(parent);
  parent->addChild(child);
  int bubbledToParent = 0;
  parent->addEventListener("ev", [&](Event&) { ++bubbledToParent; });
  child->addEventListener("ev", [&](Event&) {
    parent->removeChild(child.get());
    // Together with the removal above, this gives up the last lasting references to the child
    // while its own listener is still running.
    child.reset();
  });
  std::weak_ptr<Sprite> watch = std::static_pointer_cast<Sprite>(parent->getChildAt(0));
  // The temporary from lock() lives until the end of the full expression and so keeps the target
  // alive through the whole dispatch. Once the statement ends, nothing holds the child and the
  // weak pointer expires.
  watch.lock()->dispatchEvent(Event("ev", true));
  EXPECT_EQ(bubbledToParent, 1);  // the path was fixed when the dispatch began
  EXPECT_TRUE(watch.expired());
}

// Three cases for root: under a stage it is the stage's direct child, not the stage; a marked
// object nearer to the caller takes precedence; and without a stage it is the topmost ancestor.
TEST(DisplayTree, RootIsTheMarkedOrTopLevelObject) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto host = named("host");
  auto content = named("content");
  auto clip = named("clip");
  stage->addChild(host);
  host->addChild(content);
  content->addChild(clip);
  EXPECT_EQ(clip->root(), host.get());
  content->setRootMarker(true);
  EXPECT_EQ(clip->root(), content.get());
  auto loose = named("loose");
  auto inner = named("inner");
  loose->addChild(inner);
  EXPECT_EQ(inner->root(), loose.get());
}

TEST(DisplayTree, RevisionsTrackChangesUpTheTree) {
  auto root = named("root");
  auto child = named("child");
  auto shape = std::make_shared<Shape>();
  root->addChild(child);
  child->addChild(shape);
  // Setters compare with the current value first, so the two assignments that follow must leave
  // this number alone: x is already 0 and alpha already 1.
  const auto seen = root->treeRevision();
  child->setX(0);  // unchanged value: no change
  shape->setAlpha(1);
  EXPECT_EQ(root->treeRevision(), seen);
  shape->graphics().drawRect(0, 0, 1, 1);
  EXPECT_GT(root->treeRevision(), seen);
  EXPECT_EQ(root->treeRevision(), shape->revision());
  EXPECT_EQ(child->treeRevision(), shape->revision());
  EXPECT_LT(child->revision(), shape->revision());

  // A mask's change reaches the object it clips.
  auto masked = named("masked");
  auto mask = std::make_shared<Shape>();
  masked->setMask(mask);
  EXPECT_EQ(mask->maskedObject(), masked.get());
  const auto before = masked->treeRevision();
  // The mask has no parent here, so the change travels over the mask link and not up the tree.
  mask->setX(5);
  EXPECT_GT(masked->treeRevision(), before);
  masked->setMask(nullptr);
  EXPECT_EQ(mask->maskedObject(), nullptr);
}

// Setters clean their input: NaN becomes 0, alpha is clamped to 0 to 1, and rotation is brought
// into the range above -180 up to and including 180. So 270 becomes 270 - 360 = -90, and -180
// becomes 180.
TEST(DisplayTree, PropertiesAreNormalised) {
  auto s = named("s");
  s->setX(std::nan(""));
  EXPECT_EQ(s->x(), 0);
  s->setRotation(270);
  EXPECT_DOUBLE_EQ(s->rotation(), -90);
  s->setRotation(-180);
  EXPECT_DOUBLE_EQ(s->rotation(), 180);
  s->setAlpha(2);
  EXPECT_DOUBLE_EQ(s->alpha(), 1);
  s->setAlpha(-1);
  EXPECT_DOUBLE_EQ(s->alpha(), 0);
}

TEST(DisplayTree, PropertiesByName) {
  for (const char* name : {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "width", "height"}) {
    // A fresh sprite for each name keeps one property from affecting the next, as width and scaleX
    // change the same scale. The 10 by 20 drawing gives width and height something to scale: a
    // width of 0.5 means a scaleX of 0.05.
    auto s = named("s");
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 10, 20);
    EXPECT_TRUE(s->setProperty(name, 0.5)) << name;
    EXPECT_NEAR(*s->property(name), 0.5, 1e-9) << name;
    // An unknown name is reported by the return value, false or an empty optional, and not by an
    // exception.
    EXPECT_FALSE(s->setProperty("colour", 1));
    EXPECT_FALSE(s->property("colour"));
  }
}

TEST(DisplayTree, ShownNeedsEveryAncestorVisible) {
  auto parent = named("parent");
  auto child = named("child");
  parent->addChild(child);
  EXPECT_TRUE(child->shown());
  parent->setVisible(false);
  // visible() is the object's own flag and stays true. shown() also takes the ancestors into
  // account.
  EXPECT_TRUE(child->visible());
  EXPECT_FALSE(child->shown());
}

// The search climbs from the pointed object and stops at the first sprite in button mode. Its hand
// cursor setting is final: the inner button with the cursor turned off gives false, although the
// outer one would say yes. No button, or no object at all, gives false.
TEST(DisplayTree, TheNearestButtonAboveThePointedObjectDecidesTheHandCursor) {
  auto outer = std::make_shared<Sprite>();
  auto button = std::make_shared<Sprite>();
  auto art = std::make_shared<Shape>();
  outer->addChild(button);
  button->addChild(art);
  EXPECT_FALSE(Sprite::handCursorOver(art.get()));
  EXPECT_FALSE(Sprite::handCursorOver(nullptr));
  outer->setButtonMode(true);
  EXPECT_TRUE(Sprite::handCursorOver(art.get()));
  button->setButtonMode(true);
  button->setUseHandCursor(false);
  EXPECT_FALSE(Sprite::handCursorOver(art.get()));
  EXPECT_TRUE(Sprite::handCursorOver(outer.get()));
}

}  // namespace
}  // namespace runtime::display

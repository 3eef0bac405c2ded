/*
 * Edits, searches and compares trees of display objects through parent links and child lists,
 * keeping no state between calls. Placement beside a reference runs through insertBeside, and the
 * nested variants first climb from the deep object to the container's own child with
 * findChildContaining. Searches upward follow parent(), while searches by name below a container
 * filter the flat list that descendants builds. clone and copyVisibilities share one side-by-side
 * walk and differ only in what they do to a matched pair of clips.
 */
#include <functional>

#include "game_engine/util/Util.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"

// The toolbox's display tree: placing, moving, finding and copying objects.
namespace game_engine::util {

namespace {

using runtime::display::MovieClip;

// Goes through the child clips of both trees side by side, by index.
void walkClips(const runtime::display::DisplayObject& source, runtime::display::DisplayObject& copy,
               const std::function<void(const MovieClip&, MovieClip&)>& visit) {
  const auto* from = dynamic_cast<const runtime::display::DisplayObjectContainer*>(&source);
  auto* to = dynamic_cast<runtime::display::DisplayObjectContainer*>(&copy);
  if (!from || !to) return;
  // Where the trees differ in size, the surplus children of the larger one are left untouched.
  const int count = std::min(from->numChildren(), to->numChildren());
  for (int i = 0; i < count; ++i) {
    const auto* sourceClip = dynamic_cast<const MovieClip*>(from->getChildAt(i).get());
    const std::shared_ptr<runtime::display::DisplayObject> copyChild = to->getChildAt(i);
    auto* copyClip = dynamic_cast<MovieClip*>(copyChild.get());
    // A pair that is not two movie clips is skipped with its whole subtree, so clips nested inside
    // a plain container are not reached.
    if (!sourceClip || !copyClip) continue;
    // The visit comes before the descent, so the recursion counts and pairs the children the
    // copy's clip has after the visit has changed it.
    visit(*sourceClip, *copyClip);
    walkClips(*sourceClip, *copyClip, visit);
  }
}

}  // namespace

// Does nothing for an object without a parent. The parent's child list may hold the last
// reference, so a caller that goes on using the object needs its own.
void Util::remove(DisplayObject& object) {
  if (Container* parent = object.parent()) parent->removeChild(&object);
}

void Util::replace(DisplayObject& old, const Object& replacement) {
  Container* parent = old.parent();
  if (!parent) return;
  // Kept alive while it leaves.
  const Object kept = old.sharedFromThis();
  // The replacement takes the old object's index and pushes it up by one: with the old at 2, the
  // new one stands at 2 and the old at 3 until it is removed. Position and scale are not carried
  // over.
  parent->addChildAt(replacement, parent->getChildIndex(&old));
  parent->removeChild(&old);
}

void Util::removeChildren(Container& container) { container.removeChildren(); }

void Util::addChildAtPos(Container& parent, const Object& child, const Point& point, int index) {
  setPos(*child, point);
  if (index < 0) {
    parent.addChild(child);
  } else {
    parent.addChildAt(child, index);
  }
}

void Util::addChildAtPosOf(Container& parent, const Object& child, const DisplayObject& reference,
                           int index, const std::optional<Point>& point) {
  addChildAtPos(parent, child, localizePoint(parent, reference, point.value_or(Point{})), index);
}

void Util::insertBeside(const Object& object, const DisplayObject& reference, int offset,
                        bool copyPosition) {
  Container* parent = reference.parent();
  if (!parent || object.get() == &reference) return;
  // Leaving first keeps the index below correct, since removing a lower sibling shifts the
  // reference down. With children A, B, C and A going above C, the list becomes B, C; C is then at
  // 1, so A enters at 2.
  if (object->parent() == parent) parent->removeChild(object.get());
  parent->addChildAt(object, parent->getChildIndex(&reference) + offset);
  // Both objects now share a parent, so the reference's coordinates fit without conversion.
  if (copyPosition) setPos(*object, getPos(reference));
}

void Util::addChildUnder(const Object& object, const DisplayObject& reference, bool copyPosition) {
  insertBeside(object, reference, 0, copyPosition);
}

void Util::addChildAbove(const Object& object, const DisplayObject& reference, bool copyPosition) {
  insertBeside(object, reference, 1, copyPosition);
}

void Util::addChildUnderNested(const Object& object, const DisplayObject& deep,
                               const Container& container, bool copyPosition) {
  // When the container does not hold the deep object, nothing is added. The position copied is
  // that of the container's direct child, not of the deep object.
  if (const Object reference = findChildContaining(container, deep)) {
    addChildUnder(object, *reference, copyPosition);
  }
}

void Util::addChildAboveNested(const Object& object, const DisplayObject& deep,
                               const Container& container, bool copyPosition) {
  if (const Object reference = findChildContaining(container, deep)) {
    addChildAbove(object, *reference, copyPosition);
  }
}

void Util::relocate(const Object& object, Container& newParent, int index,
                    const std::function<void()>& before) {
  // The same placement under the new parent; with bitmap caching the origin is converted the
  // same way, so one matrix serves both cases.
  const Matrix placement = localizeMatrix(newParent, *object);
  // The matrix has to be computed before this removal, while the object's old ancestors still
  // count towards its placement. Within the same parent, the index therefore refers to the list
  // without the object.
  remove(*object);
  object->setTransformMatrix(placement);
  if (before) before();
  if (index < 0) {
    newParent.addChild(object);
  } else {
    newParent.addChildAt(object, index);
  }
}

Util::Object Util::findChildContaining(const Container& container, const DisplayObject& object) {
  for (const DisplayObject* at = &object; at; at = at->parent()) {
    // A direct child yields itself; the container passed as its own object yields null.
    if (at->parent() == &container) return const_cast<DisplayObject*>(at)->sharedFromThis();
  }
  return nullptr;
}

Util::Container* Util::getAncestorByName(const DisplayObject& object, std::string_view name,
                                         bool partial) {
  for (Container* at = object.parent(); at; at = at->parent()) {
    if (at->name() == name || (partial && at->name().find(name) != std::string::npos)) return at;
  }
  return nullptr;
}

Util::Objects Util::getChildrenByName(const Container& container, std::string_view text) {
  Objects found;
  for (const Object& child : container.children()) {
    if (child->name().find(text) != std::string::npos) found.push_back(child);
  }
  return found;
}

Util::Objects Util::descendants(const Container& container) {
  Objects all;
  for (const Object& child : container.children()) {
    if (const auto* inner = dynamic_cast<const Container*>(child.get())) {
      const Objects below = descendants(*inner);
      all.insert(all.end(), below.begin(), below.end());
    }
    // Children come before their container: A holding x and y, followed by B, gives x, y, A, B.
    // The list holds shared references, so the tree may change while a caller goes through it.
    all.push_back(child);
  }
  return all;
}

Util::Objects Util::getChildrenByNameRec(const Container& container, std::string_view name,
                                         bool partial) {
  Objects found;
  for (const Object& object : descendants(container)) {
    if (object->name() == name || (partial && object->name().find(name) != std::string::npos)) {
      found.push_back(object);
    }
  }
  return found;
}

Util::DisplayObject* Util::getDisplayObjectByPath(DisplayObject& start, std::string_view path,
                                                  DisplayObject* root) {
  DisplayObject* at = &start;
  if (path.starts_with('/')) {
    at = root ? root : &getRoot(start);
    path.remove_prefix(1);
  }
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Doubled and trailing slashes produce empty steps, which are ignored: "a//b/" leads to the
    // same object as "a/b".
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // Climbing past the topmost object gives null, which ends the loop.
      at = at->parent();
      continue;
    }
    const auto* container = dynamic_cast<Container*>(at);
    at = container ? container->getChildByName(step).get() : nullptr;
  }
  return at;
}

Util::Objects Util::objectsUnderPoint(const Container& container, const Point& stagePoint) {
  Objects under;
  const std::function<void(const Container&)> collect = [&](const Container& node) {
    for (const Object& child : node.children()) {
      // An invisible container hides its whole branch from the search.
      if (!child->visible()) continue;
      if (const auto* inner = dynamic_cast<const Container*>(child.get())) {
        // A container's own drawing lies under its children.
        if (inner->contentBounds() && inner->hitContent(inner->globalToLocal(stagePoint))) {
          under.push_back(child);
        }
        collect(*inner);
      } else if (child->hitTestPoint(stagePoint.x, stagePoint.y, true)) {
        under.push_back(child);
      }
    }
  };
  collect(container);
  // Collected back to front, then turned round: A with its own drawing and a child x, followed by
  // B, is gathered as A, x, B and returned as B, x, A.
  std::reverse(under.begin(), under.end());
  return under;
}

Util::DisplayObject& Util::getRoot(DisplayObject& object) {
  DisplayObject* at = &object;
  while (at->parent()) at = at->parent();
  return *at;
}

bool Util::clone(const DisplayObject& source, DisplayObject& copy) {
  // Compares the exact runtime classes, so an object of a derived class does not match one of its
  // base.
  if (typeid(source) != typeid(copy)) return false;
  // Only clips below the two objects are visited; the copy's own frame stays as it is. The copied
  // clips end up stopped, even where the source's clip is playing.
  walkClips(source, copy,
            [](const MovieClip& from, MovieClip& to) { to.gotoAndStop(from.currentFrame()); });
  return true;
}

bool Util::copyVisibilities(const DisplayObject& source, DisplayObject& copy) {
  if (typeid(source) != typeid(copy)) return false;
  // Children that are not movie clips keep their visibility, and clips inside a hidden clip are
  // still copied.
  walkClips(source, copy,
            [](const MovieClip& from, MovieClip& to) { to.setVisible(from.visible()); });
  return true;
}

}  // namespace game_engine::util

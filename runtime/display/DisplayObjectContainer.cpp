/*
 * Keeps the ordered child list of a display tree node and answers bounds and hit queries by
 * walking it. Adding and removing send events midway, and listeners may move objects, so parent
 * links and positions are read again after a dispatch instead of being remembered. Changes to the
 * list end in childrenChanged(). The geometric queries hand each child its own matrix multiplied
 * by the one accumulated so far.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace runtime::display {

namespace {

using events::Event;

bool onStageOf(const DisplayObject& node, const Stage* stage) { return node.stage() == stage; }

// Sends a stage event to the node and its descendants, parents first, as long
// as each is still on (for leaving: still on) the given stage.
void notifyStage(DisplayObject& node, const char* type, const Stage* stage) {
  if (!onStageOf(node, stage)) return;
  node.dispatchEvent(Event(type));
  auto* container = dynamic_cast<DisplayObjectContainer*>(&node);
  if (!container) return;
  // A copy, not a reference: listeners may edit the child list during the loop, and the copied
  // pointers keep each child alive until its turn.
  auto snapshot = container->children();
  for (const auto& child : snapshot)
    if (child->parent() == container) notifyStage(*child, type, stage);
}

}  // namespace

// Children can outlive the container when others share them, so their non-owning parent links are
// cleared before they would dangle. No events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

int DisplayObjectContainer::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(
    std::shared_ptr<DisplayObject> child) {
  // setChildIndex() accepts only existing positions, so a child already here goes to the last one.
  // With three children the end is 2 for one of them and 3 for a newcomer.
  const int end = child && child->parent_ == this ? numChildren() - 1 : numChildren();
  return addChildAt(std::move(child), end);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(
    std::shared_ptr<DisplayObject> child, int index) {
  if (!child) throw std::invalid_argument("addChild: no child given");
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (p == child.get()) throw std::invalid_argument("addChild: would contain itself");
  if (child->asStage()) throw std::invalid_argument("addChild: the stage cannot be a child");
  if (child->parent_ == this) {
    // Adding a child of this container again only reorders it: no events are sent, and the index
    // must be below numChildren().
    setChildIndex(child.get(), index);
    return child;
  }
  // Checked before the child leaves its old parent, so a bad index changes nothing.
  if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index");
  if (child->parent_) child->parent_->removeChild(child.get());
  // A listener of the removal may have placed it elsewhere: that placement stands.
  if (child->parent_) return child;
  // Listeners of the removal may also have shortened this list. An index of 3 checked against
  // three children becomes 2 if one of them has gone.
  index = std::min(index, numChildren());
  // Inside its own mask the child would own its mask that owns it: the mask goes.
  for (const DisplayObject* p = this; p && child->mask_; p = p->parent_)
    if (p == child->mask_.get()) child->setMask(nullptr);
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  childrenChanged();
  child->dispatchEvent(Event(Event::ADDED, true));
  // Looked up only now, because a listener of the added event may have taken the child or this
  // container elsewhere.
  if (const Stage* s = stage(); s && child->parent_ == this)
    notifyStage(*child, Event::ADDED_TO_STAGE, s);
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int index = indexOf(child);
  if (index < 0) throw std::invalid_argument("removeChild: not a child of this container");
  return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index");
  std::shared_ptr<DisplayObject> child = children_[index];
  child->dispatchEvent(Event(Event::REMOVED, true));
  if (Stage* s = stage(); s && child->parent_ == this) {
    notifyStage(*child, Event::REMOVED_FROM_STAGE, s);
    s->forget(*child);
  }
  // The listeners may have moved it already.
  index = indexOf(child.get());
  // If a listener detached the child, the index is now -1 and nothing is left to do. Otherwise it
  // is the current position, which may have shifted.
  if (index >= 0) {
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    childrenChanged();
  }
  return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
  if (begin < 0 || begin > end) throw std::out_of_range("removeChildren: range");
  // The default end is clamped to the last child, so removeChildren(3) on five children removes 3
  // and 4. A begin past the clamped end removes nothing.
  end = std::min(end, numChildren() - 1);
  if (begin > end) return;
  // Held as objects because positions shift with each removal, and listeners may remove some of
  // them first; those are passed over below.
  std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + begin,
                                                     children_.begin() + end + 1);
  for (const auto& child : doomed)
    if (child->parent_ == this) removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: index");
  return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name() == name) return child;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  int index = indexOf(child);
  if (index < 0) throw std::invalid_argument("getChildIndex: not a child of this container");
  return index;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index");
  if (from == index) return;
  auto moving = children_[from];
  // The index is the final position, counted after the child is taken out. Moving A to 2 in A, B,
  // C, D gives B, C, A, D.
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(moving));
  childrenChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  // Both lookups come before the swap, so an object that is not a child throws with the order
  // unchanged.
  swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
  if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
    throw std::out_of_range("swapChildrenAt: index");
  if (a == b) return;
  std::swap(children_[a], children_[b]);
  childrenChanged();
}

void DisplayObjectContainer::childrenChanged() {
  touch();
  if (Stage* s = stage()) s->forgetTimelineClips();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* p = object; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

std::optional<geom::Rectangle> DisplayObjectContainer::boundsUnder(
    const geom::Matrix& toTarget) const {
  auto bounds = DisplayObject::boundsUnder(toTarget);
  for (const auto& child : children_) {
    // The child's matrix stands on the left, so it applies first: child to this container, then on
    // to the target.
    auto childBounds = child->boundsUnder(child->transformMatrix() * toTarget);
    if (!childBounds) continue;
    bounds = bounds ? bounds->unionWith(*childBounds) : *childBounds;
  }
  return bounds;
}

bool DisplayObjectContainer::hitShape(const geom::Point& global, const geom::Matrix& concat) const {
  if (!passesMask(global)) return false;
  if (hitContent(concat.inverted().transformPoint(global))) return true;
  for (const auto& child : children_) {
    if (!child->visible() || child->maskedObject()) continue;
    if (child->hitShape(global, child->transformMatrix() * concat)) return true;
  }
  return false;
}

DisplayObjectContainer::InputHit DisplayObjectContainer::findInput(
    const geom::Point& global, const geom::Matrix& concat) const {
  // From the top child down, since the first one that yields a target wins.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const DisplayObject* child = it->get();
    if (!child->visible() || child->maskedObject() || !child->passesMask(global)) continue;
    const geom::Matrix childConcat = child->transformMatrix() * concat;
    InputHit hit;
    // A leaf with input switched off is passed over, so the point reaches what lies below it. A
    // leaf that is not interactive still counts as hit, with a null target.
    const InteractiveObject* interactive = child->asInteractive();
    if (const DisplayObjectContainer* container = child->asContainer()) {
      hit = container->findInput(global, childConcat);
    } else if (!(interactive && !interactive->mouseEnabled()) &&
               child->hitContent(childConcat.inverted().transformPoint(global))) {
      hit = {true, const_cast<InteractiveObject*>(interactive)};
    }
    if (!hit.hit) continue;
    // With mouseChildren off the child's target is dropped, and the hit is treated like one on a
    // plain shape.
    if (hit.target && mouseChildren_) return hit;
    // Content of the children that does not take input itself belongs to this
    // container; a container that takes no input lets it pass to what lies below.
    if (mouseEnabled()) return {true, const_cast<DisplayObjectContainer*>(this)};
  }
  // The container's own content is tested last because it lies beneath its children.
  if (mouseEnabled() && hitContent(concat.inverted().transformPoint(global)))
    return {true, const_cast<DisplayObjectContainer*>(this)};
  return {};
}

std::shared_ptr<InteractiveObject> DisplayObjectContainer::inputTargetAt(
    const geom::Point& global) const {
  if (!visible()) return nullptr;
  InputHit hit = findInput(global, concatenatedMatrix());
  if (!hit.target) return nullptr;
  return std::static_pointer_cast<InteractiveObject>(hit.target->weak_from_this().lock());
}

}  // namespace runtime::display

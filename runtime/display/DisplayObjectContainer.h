#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/display/InteractiveObject.h"

namespace runtime::display {

// A display object with an ordered list of children, the first at the bottom.
// Adding sends "added" (bubbling) to the child, then "addedToStage" to it and
// each of its descendants, parents first, when the container is on the stage;
// removing sends "removed" and "removedFromStage" the same way while the child
// is still attached. Listeners may change the tree meanwhile: each step checks
// the child is still where it was. Bad indices throw std::out_of_range, objects
// that are not children (or would make a cycle) std::invalid_argument.
class DisplayObjectContainer : public InteractiveObject {
 public:
  ~DisplayObjectContainer() override;

  const DisplayObjectContainer* asContainer() const override { return this; }

  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // Takes the child from its current parent first; returns it. A child placed
  // inside its own mask loses the mask.
  std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
  std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  // Removes the children from begin to end, both included.
  void removeChildren(int begin = 0, int end = INT_MAX);
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  // The first child of that name, or null.
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* a, const DisplayObject* b);
  void swapChildrenAt(int a, int b);
  // Whether the object is this container or one of its descendants.
  bool contains(const DisplayObject* object) const;

  // With mouseChildren off, input on the children goes to this container.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool enabled) { mouseChildren_ = enabled; }

  // The topmost object that takes pointer input at a stage point, or null.
  // Hidden objects, masks and objects with mouseEnabled off take none; content
  // that cannot take input (shapes, pictures) gives it to its container.
  std::shared_ptr<InteractiveObject> inputTargetAt(const geom::Point& global) const;

 protected:
  std::optional<geom::Rectangle> boundsUnder(const geom::Matrix& toTarget) const override;
  bool hitShape(const geom::Point& global, const geom::Matrix& concat) const override;

 private:
  struct InputHit {
    bool hit = false;
    InteractiveObject* target = nullptr;
  };
  InputHit findInput(const geom::Point& global, const geom::Matrix& concat) const;
  int indexOf(const DisplayObject* child) const;
  // The children were added, removed or reordered.
  void childrenChanged();

  std::vector<std::shared_ptr<DisplayObject>> children_;
  bool mouseChildren_ = true;
};

}  // namespace runtime::display

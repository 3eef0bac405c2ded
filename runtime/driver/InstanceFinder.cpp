#include "runtime/driver/InstanceFinder.h"

#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/driver/shownText.h"

namespace runtime::driver {

namespace {

using display::DisplayObject;
using display::DisplayObjectContainer;
using Object = std::shared_ptr<DisplayObject>;

// Every object named `name` under `container`, topmost first: later children lie above earlier
// ones, and a container's children above the container's own drawing.
void collectNamed(const DisplayObjectContainer& container, const std::string& name,
                  std::vector<Object>& found) {
  const auto& children = container.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (const auto* inner = dynamic_cast<const DisplayObjectContainer*>(child->get())) {
      collectNamed(*inner, name, found);
    }
    if ((*child)->name() == name) found.push_back(*child);
  }
}

// Walks the names from `from` down, `reached` naming where the walk stands ("" for the stage);
// null with `why` at the first name missing.
Object walk(Object from, const std::vector<std::string>& names, std::size_t first,
            std::string reached, std::string& why) {
  for (std::size_t i = first; i < names.size(); ++i) {
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(from.get());
    Object child = container ? container->getChildByName(names[i]) : nullptr;
    if (!child) {
      why = "no child named " + shownText(names[i]) + " under " +
            (reached.empty() ? "the stage" : shownText(reached));
      return nullptr;
    }
    reached += "/" + names[i];
    from = std::move(child);
  }
  return from;
}

}  // namespace

std::shared_ptr<DisplayObject> InstanceFinder::find(const InstancePath& path,
                                                    std::string& why) const {
  Object stage = stage_.sharedFromThis();
  if (!path.anywhere) return walk(stage, path.names, 0, "", why);
  std::vector<Object> candidates;
  collectNamed(stage_, path.names.front(), candidates);
  if (candidates.empty()) {
    why = "no instance named " + shownText(path.names.front()) + " on the stage";
    return nullptr;
  }
  // A shown instance first; else any instance the rest of the path leads to.
  for (const bool shownOnly : {true, false}) {
    for (const Object& candidate : candidates) {
      if (shownOnly && !isShown(*candidate)) continue;
      std::string missing;
      Object found = walk(candidate, path.names, 1, "//" + path.names.front(), missing);
      if (found && (!shownOnly || isShown(*found))) return found;
      if (why.empty()) why = missing;
    }
  }
  return nullptr;
}

geom::Point InstanceFinder::centre(const DisplayObject& object, const InstancePath& path) const {
  const geom::Rectangle bounds = object.getBounds(&stage_);
  return {bounds.x + bounds.width / 2 + path.offsetX, bounds.y + bounds.height / 2 + path.offsetY};
}

bool InstanceFinder::isShown(const DisplayObject& object) {
  return object.stage() && object.shown();
}

std::optional<int> InstanceFinder::frameOf(const DisplayObject& object) {
  if (const auto* clip = dynamic_cast<const display::MovieClip*>(&object)) {
    return clip->currentFrame();
  }
  return std::nullopt;
}

}  // namespace runtime::driver

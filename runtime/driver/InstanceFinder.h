#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/InstancePath.h"
#include "runtime/geom/Point.h"

namespace runtime::driver {

// Finds the display objects a driver script names. "//name" takes the first visible instance
// of that name with the topmost first (the reverse of drawing order), and the first instance
// at all when none is visible, so that "hidden" and "exists" can be asked of it too.
class InstanceFinder {
 public:
  explicit InstanceFinder(display::Stage& stage) : stage_(stage) {}

  // The object, or null with `why` saying which name was not found.
  std::shared_ptr<display::DisplayObject> find(const InstancePath& path, std::string& why) const;
  // The centre of the object's bounds on the stage, moved by the path's offset.
  geom::Point centre(const display::DisplayObject& object, const InstancePath& path) const;

  // On the stage, with it and every ancestor visible.
  static bool isShown(const display::DisplayObject& object);
  // The frame a timeline clip shows; none for other objects.
  static std::optional<int> frameOf(const display::DisplayObject& object);

 private:
  display::Stage& stage_;
};

}  // namespace runtime::driver

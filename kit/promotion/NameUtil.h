#pragma once

#include <optional>
#include <string>

namespace runtime::display {
class DisplayObject;
}

namespace kit::promotion {

// Readable paths of display objects for log lines.
class NameUtil {
 public:
  NameUtil() = delete;

  // The names from the object's outermost ancestor below the top-level object on the stage
  // down to the object, joined by "."; none for null or for a direct child of the stage.
  static std::optional<std::string> displayObjectToString(
      const runtime::display::DisplayObject* object);
};

}  // namespace kit::promotion

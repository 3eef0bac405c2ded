#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace runtime::display {
class DisplayObject;
}

namespace kit::promotion {

// The promotion objects that are hidden until the cross-promotion list has arrived and then
// shown together. Objects stay registered until the app ends.
class Managed {
 public:
  using Callback = std::function<void()>;
  using Object = std::shared_ptr<runtime::display::DisplayObject>;

  Managed() = delete;

  // Gives the object the current default visibility. The first time, registers it with its
  // callbacks, runs the one for its visibility (onShow when visible, else onHide) and returns
  // true; later calls return false and keep the first callbacks.
  static bool add(const Object& object, Callback onShow = nullptr, Callback onHide = nullptr);
  // The default visibility, then every object's visibility and its callback, in order of adding.
  static void updateAll(bool visible);
  static bool defaultVisibility();
  static const std::vector<Object>& boxes();
};

}  // namespace kit::promotion

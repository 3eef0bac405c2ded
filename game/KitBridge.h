#pragma once

#include <memory>
#include <string>

namespace runtime::display {
class DisplayObject;
}

namespace game {

// The kit's global functions as the game calls them. Content run without the kit (on its own,
// in tests) finds none: a call then only writes a warning, and the game goes on.
class KitBridge {
 public:
  KitBridge() = delete;

  // A full-screen ad for the app's managed id.
  static void showAD();
  // Registers the object with the kit as a managed object of that type.
  static void manage(const std::shared_ptr<runtime::display::DisplayObject>& object,
                     const std::string& type);
};

}  // namespace game

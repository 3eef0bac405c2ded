#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace shell::host {

// Fills the bridge with the kit's methods. Managed promotion objects are reached through the
// slots their part fills; a bridge call whose service is missing fails with an error to the
// caller.
class SDKAPI {
 public:
  using Value = runtime::value::Value;

  struct Services {
    // Registers a managed promotion object; true when it was not managed before.
    std::function<bool(const Value& object)> manage;
    // The object's display path for the console.
    std::function<std::string(const Value& object)> displayPath;
  };

  SDKAPI() = delete;

  // Registers set_useVideoAD, showAD, promote, sdk_manage, saveToLocal, set_joypad and manage
  // (an alias of sdk_manage), in that order.
  static void setup();
  static Services& services();

  // An ad for the id, or for the app's managed id when it is absent or empty.
  static void showAD(const Value& id);
  // Registers the object as managed and, the first time, makes a click on it ask for more
  // games ("promotion") or an ad. Through the bridge it writes console lines and its clicks go
  // through the bridge too; the host's global does neither.
  static void manage(const Value& object, const std::string& type, bool throughBridge);
};

}  // namespace shell::host

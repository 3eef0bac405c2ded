/*
 * Passes kit calls on by name through one helper, which turns a standard exception into a warning
 * naming the function, so the caller goes on. An exception not derived from std::exception still
 * passes through.
 */
#include "game/KitBridge.h"

#include <exception>

#include "game_engine/error/Warning.h"
#include "runtime/display/DisplayObject.h"
#include "shell/host/KitGlobals.h"

namespace game {

namespace {

using runtime::value::Value;

void callKit(const std::string& name, const std::vector<Value>& arguments) {
  try {
    shell::host::KitGlobals::call(name, arguments);
  } catch (const std::exception& e) {
    game_engine::error::Warning::show("KitBridge", name, "failed:", e.what());
  }
}

}  // namespace

void KitBridge::showAD() { callKit("showAD", {}); }

void KitBridge::manage(const std::shared_ptr<runtime::display::DisplayObject>& object,
                       const std::string& type) {
  callKit("sdk_manage", {Value(object), Value(type)});
}

}  // namespace game

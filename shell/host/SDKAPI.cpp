/*
 * Registers the kit's functions on the bridge and carries out the ad and managed-object requests
 * behind them. Calls by name arrive with an argument list, are unpacked with defaults for what is
 * absent, and go on to the ad, share or joypad services. A managed object gets a click listener
 * that leads back to the bridge or to the global names, depending on where the request came from.
 * The services behind managed objects are slots in the services context and must be filled before
 * use.
 */
#include "shell/host/SDKAPI.h"

#include <stdexcept>

#include "kit/ads/AdManager.h"
#include "kit/services/ShareUtil.h"
#include "kit/services/VirtualCrossController.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/services/ServicesContext.h"
#include "shell/host/AppFrameBase.h"
#include "shell/host/KitGlobals.h"
#include "shell/log/debug.h"
#include "shell/settings/GameInfo.h"

namespace shell::host {

namespace {

using Value = runtime::value::Value;
using Arguments = std::vector<Value>;

Value argument(const Arguments& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index] : Value();
}

// An empty std::function tests false, so an unfilled slot gives an error that names the service
// rather than a bare bad_function_call.
template <class F>
const F& require(const F& service, const char* what) {
  if (!service) throw std::runtime_error(std::string(what) + " is not available");
  return service;
}

}  // namespace

SDKAPI::Services& SDKAPI::services() {
  return runtime::services::ServicesContext::state<Services>();
}

// An absent id and an empty text both fall back to the managed id; if that is unset too, the ad
// manager receives an empty text.
void SDKAPI::showAD(const Value& id) {
  const std::string text = id.isNone() ? "" : id.toText();
  kit::ads::AdManager::show(
      text.empty() ? shell::settings::GameInfo::host().managedID().value_or("") : text);
}

void SDKAPI::manage(const Value& object, const std::string& type, bool throughBridge) {
  auto target = object.as<runtime::display::DisplayObject>();
  if (throughBridge) {
    const auto& path = services().displayPath;
    shell::log::debug("sdk_manage(" + (path ? path(object) : object.toText()) + "," + type + ")");
  }
  // The slot is checked first, so a missing service throws for any object. A false result means
  // the object was managed before, and returning here prevents a second click listener and two
  // actions per click. An object that is not a display object is registered but gets no listener.
  if (!require(services().manage, "managed promotion objects")(object) || !target) return;
  // The listener belongs to the object itself, so a strong capture could keep the object alive for
  // good.
  std::weak_ptr<runtime::display::DisplayObject> weak = target;
  target->addEventListener(
      runtime::events::MouseEvent::CLICK, [weak, type, throughBridge](runtime::events::Event&) {
        auto self = weak.lock();
        if (throughBridge && self) {
          shell::log::debug("managed obj(" + self->name() + ", clicked:type:" + type + ")");
        }
        // Any type other than "promotion" asks for an ad. The name is called without arguments, so
        // showAD falls back to the managed id.
        const char* name = type == "promotion" ? "promote" : "showAD";
        if (throughBridge) {
          KitGlobals::qxapi()->call(name);
        } else {
          KitGlobals::call(name);
        }
      });
}

void SDKAPI::setup() {
  const std::shared_ptr<QXAPI> api = KitGlobals::qxapi();
  // Writing "useVideoAD" on the bridge arrives here through the "set_" prefix. A false value
  // changes nothing; it does not undo an earlier true.
  api->addMethod("set_useVideoAD", Value([](const Arguments& arguments) {
                   if (argument(arguments, 0).truthy()) kit::ads::AdManager::preferVideo();
                   return Value();
                 }));
  api->addMethod("showAD", Value([](const Arguments& arguments) {
                   showAD(argument(arguments, 0));
                   return Value();
                 }));
  api->addMethod("promote", Value([](const Arguments&) {
                   kit::ads::AdManager::moregames();
                   return Value();
                 }));
  api->addMethod("sdk_manage", Value([](const Arguments& arguments) {
                   Value type = argument(arguments, 1);
                   manage(argument(arguments, 0), type.isText() ? type.asText() : "promotion",
                          true);
                   return Value();
                 }));
  api->addMethod("saveToLocal", Value([](const Arguments&) {
                   kit::services::ShareUtil::snap(AppFrameBase::screenshot());
                   return Value(kit::services::ShareUtil::saveLocal());
                 }));
  api->addMethod("set_joypad", Value([](const Arguments& arguments) {
                   if (argument(arguments, 0).truthy()) {
                     kit::services::VirtualCrossController::enable();
                   } else {
                     kit::services::VirtualCrossController::disable();
                   }
                   return Value();
                 }));
  // Must come after "sdk_manage" is registered, because the text is resolved against the table at
  // this moment.
  api->addMethod("manage", Value("sdk_manage"));
}

}  // namespace shell::host

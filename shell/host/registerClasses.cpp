/*
 * Joins the host module's parts at start-up: the frame becomes creatable by name, the global names
 * are defined and the bridge's slots receive the promotion kit's functions. The names have to be
 * defined before frame02 loads the content, whose copies would otherwise take them.
 */
#include "shell/host/registerClasses.h"

#include "kit/promotion/Managed.h"
#include "kit/promotion/NameUtil.h"
#include "kit/promotion/registerClasses.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/module/ClassRegistry.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/SDKAPI.h"
#include "shell/host/frame02.h"

namespace shell::host {

void registerClasses() {
  runtime::module::ClassRegistry::instance().add<frame02>("frame02");
  KitGlobals::defineHostNames();
  kit::promotion::registerClasses();
  using runtime::display::DisplayObject;
  // Until this slot is filled, SDKAPI::manage throws.
  SDKAPI::services().manage = [](const SDKAPI::Value& object) {
    return kit::promotion::Managed::add(object.as<DisplayObject>());
  };
  // An object without a path appears in the console as "null".
  SDKAPI::services().displayPath = [](const SDKAPI::Value& object) {
    return kit::promotion::NameUtil::displayObjectToString(object.as<DisplayObject>().get())
        .value_or("null");
  };
}

}  // namespace shell::host

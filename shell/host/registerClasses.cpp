#include "shell/host/registerClasses.h"

#include "runtime/module/ClassRegistry.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/frame02.h"

namespace shell::host {

void registerClasses() {
  runtime::module::ClassRegistry::instance().add<frame02>("frame02");
  KitGlobals::defineHostNames();
}

}  // namespace shell::host

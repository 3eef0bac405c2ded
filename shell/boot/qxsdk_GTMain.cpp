/*
 * Passes the module's bytes to the bases and keeps its own shared reference to them.
 */
#include "shell/boot/qxsdk_GTMain.h"

namespace shell::boot {

qxsdk_GTMain::qxsdk_GTMain(runtime::display::Stage& stage,
                           std::shared_ptr<const runtime::module::Package::Bytes> video)
    : TargetEntry(stage, video), video_(video) {}

}  // namespace shell::boot

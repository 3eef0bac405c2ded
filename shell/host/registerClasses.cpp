/*
 * Prepares the host module for start-up in a single function that keeps no state of its own. A
 * factory for the frame goes into the runtime's class registry, a list of kit and host types is
 * passed through Class::of, and the global names and the kit's own registration follow. Last, two
 * callbacks without captures are stored in SDKAPI's services, which lead from there into the
 * promotion kit.
 */
#include "shell/host/registerClasses.h"

#include "game_engine/util/Class.h"
#include "kit/ads/AdConfig.h"
#include "kit/ads/AdManager.h"
#include "kit/promotion/AtlasClip.h"
#include "kit/promotion/CPConfigNative.h"
#include "kit/promotion/CrossPromotionConfig.h"
#include "kit/promotion/CrossPromotionWindow.h"
#include "kit/promotion/GiftBox.h"
#include "kit/promotion/Managed.h"
#include "kit/promotion/NameUtil.h"
#include "kit/promotion/ParentalGate.h"
#include "kit/promotion/PromotionEntry.h"
#include "kit/promotion/PromotionEntryNative.h"
#include "kit/promotion/registerClasses.h"
#include "kit/services/GuiClass.h"
#include "kit/services/ServerMgr.h"
#include "kit/services/SoundBytes.h"
#include "kit/services/SoundClass.h"
#include "kit/services/VirtualCrossController.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/module/ClassRegistry.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/QXAPI.h"
#include "shell/host/SDKAPI.h"
#include "shell/host/frame02.h"

namespace shell::host {

namespace {

// The kit's classes and the host's, known by their qualified names from start-up.
template <class... T>
void name() {
  (game_engine::util::Class::of<T>(), ...);
}

}  // namespace

void registerClasses() {
  runtime::module::ClassRegistry::instance().add("frame02",
                                                 [] { return AppFrameBase::create<frame02>(); });
  using namespace kit::ads;
  using namespace kit::promotion;
  using namespace kit::services;
  name<AdConfig, AdManager, CrossPromotionConfig, CPConfigNative, CrossPromotionWindow,
       PromotionEntry, PromotionEntryNative, AtlasClip, GiftBox, ParentalGate, GuiClass, ServerMgr,
       SoundBytes, SoundClass, VirtualCrossController, AppFrameBase, frame02, QXAPI>();
  KitGlobals::defineHostNames();
  // The full qualification matters: a plain registerClasses() would find this very function before
  // the one the using directive brings in, and recurse without end.
  kit::promotion::registerClasses();
  using runtime::display::DisplayObject;
  SDKAPI::services().manage = [](const SDKAPI::Value& object) {
    return kit::promotion::Managed::add(object.as<DisplayObject>());
  };
  // An object without a path text is reported as "null", so this slot yields a string in either
  // case.
  SDKAPI::services().displayPath = [](const SDKAPI::Value& object) {
    return kit::promotion::NameUtil::displayObjectToString(object.as<DisplayObject>().get())
        .value_or("null");
  };
}

}  // namespace shell::host

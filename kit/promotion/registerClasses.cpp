/*
 * Enters GiftBox in the shared class registry under the name in its SYMBOL constant.
 */
#include "kit/promotion/registerClasses.h"

#include "kit/promotion/GiftBox.h"
#include "runtime/module/ClassRegistry.h"

namespace kit::promotion {

void registerClasses() { runtime::module::ClassRegistry::instance().add<GiftBox>(GiftBox::SYMBOL); }

}  // namespace kit::promotion

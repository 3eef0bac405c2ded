/*
 * Turns smoothing on for the bitmaps found below the root; pictures added later need another
 * activate().
 */
#include "game_engine/core/BitmapSmooth.h"

#include "game_engine/util/Util.h"
#include "runtime/display/Bitmap.h"

namespace game_engine::core {

void BitmapSmooth::activate() {
  for (const auto& picture : util::Util::getChildrenByTypeRec<runtime::display::Bitmap>(root_)) {
    picture->setSmoothing(true);
  }
}

}  // namespace game_engine::core

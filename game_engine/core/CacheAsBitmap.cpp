/*
 * Turns bitmap caching on for tagged clips at construction and remembers them, so that deleteAll()
 * can later undo it and detach them.
 */
#include "game_engine/core/CacheAsBitmap.h"

#include "game_engine/entity/Container.h"
#include "game_engine/util/Util.h"
#include "runtime/display/MovieClip.h"

namespace game_engine::core {

namespace {

using runtime::display::MovieClip;

void cacheTagged(MovieClip& clip, std::vector<std::weak_ptr<MovieClip>>& cached) {
  if (!entity::Container::hasTag(clip, CacheAsBitmap::TAG)) return;
  clip.setCacheAsBitmap(true);
  // A weak reference, so remembering a clip does not keep it alive.
  cached.push_back(std::static_pointer_cast<MovieClip>(clip.sharedFromThis()));
}

}  // namespace

CacheAsBitmap::CacheAsBitmap(MovieClip& entity) {
  for (const auto& clip : util::Util::getChildrenByTypeRec<MovieClip>(entity)) {
    cacheTagged(*clip, cached_);
  }
  cacheTagged(entity, cached_);
}

void CacheAsBitmap::deleteAll() {
  for (const auto& remembered : cached_) {
    const std::shared_ptr<MovieClip> clip = remembered.lock();
    // Clips that are gone or already detached are skipped, and a detached one keeps its caching
    // on.
    if (!clip || !clip->parent()) continue;
    clip->setCacheAsBitmap(false);
    util::Util::remove(*clip);
  }
  cached_.clear();
}

}  // namespace game_engine::core

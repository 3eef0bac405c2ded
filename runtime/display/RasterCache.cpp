/*
 * Finds an object's cache entry, or creates one that holds a weak reference to its owner.
 */
#include "runtime/display/RasterCache.h"

namespace runtime::display {

RasterCache::Entry& RasterCache::entryFor(const DisplayObject& object) {
  auto [it, added] = entries_.try_emplace(&object);
  if (added) it->second.owner = object.weak_from_this();
  return it->second;
}

}  // namespace runtime::display

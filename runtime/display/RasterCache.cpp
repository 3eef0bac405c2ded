/*
 * Moves pictures between an entry's current slot and its list of earlier ones, so that a transform
 * that comes back need not be rasterised again. Taking a match also offers the replaced picture to
 * the list. Every addition or removal here adjusts earlierBytes_, the total the budget is checked
 * against.
 */
#include "runtime/display/RasterCache.h"

#include <algorithm>
#include <utility>

namespace runtime::display {

RasterCache::Entry& RasterCache::entryFor(const DisplayObject& object) {
  auto [it, added] = entries_.try_emplace(&object);
  // Set only on insertion, so a dead object's entry must be dropped before its address is looked
  // up again.
  if (added) it->second.owner = object.weak_from_this();
  return it->second;
}

std::size_t RasterCache::bytesOf(const render::Image& picture) {
  return picture.empty() ? 0 : static_cast<std::size_t>(picture.stride()) * picture.height();
}

bool RasterCache::makeRoom(std::size_t bytes, std::uint64_t frame) {
  if (earlierBytes_ + bytes <= EARLIER_BYTES) return true;
  // Refused before the loop, which would otherwise evict pictures in vain.
  if (bytes > EARLIER_BYTES) return false;
  // When full, pictures of a loop longer than the budget holds stay kept rather than pushing
  // each other out before they come back.
  for (auto& [object, entry] : entries_) {
    std::erase_if(entry.earlier, [&](const Kept& kept) {
      // With 480 frames to keep, a picture last used in frame 100 stays through frame 580.
      if (kept.frame + EARLIER_KEEP_FRAMES >= frame) return false;
      earlierBytes_ -= bytesOf(kept.picture);
      return true;
    });
  }
  return earlierBytes_ + bytes <= EARLIER_BYTES;
}

void RasterCache::keepEarlier(Entry& entry, std::uint64_t frame) {
  if (entry.picture.empty() || !entry.exact) return;
  const std::size_t bytes = bytesOf(entry.picture);
  if (!makeRoom(bytes, frame)) return;
  earlierBytes_ += bytes;
  entry.earlier.push_back({std::move(entry.picture), entry.area, entry.linear, frame});
  entry.picture = {};
}

bool RasterCache::takeEarlier(Entry& entry, const geom::Matrix& linear,
                              const render::PixelRect& needed, std::uint64_t frame) {
  const auto found = std::find_if(entry.earlier.begin(), entry.earlier.end(), [&](const Kept& k) {
    return k.linear == linear && k.area.contains(needed);
  });
  if (found == entry.earlier.end()) return false;
  // Moved out and erased first: keepEarlier may change this same vector, invalidating `found`, and
  // can use the bytes freed.
  Kept taken = std::move(*found);
  entry.earlier.erase(found);
  earlierBytes_ -= bytesOf(taken.picture);
  keepEarlier(entry, frame);
  entry.picture = std::move(taken.picture);
  entry.area = taken.area;
  entry.linear = taken.linear;
  entry.exact = true;
  // Makes the renderer redraw the object's area even where its rectangle is unchanged.
  ++entry.generation;
  return true;
}

void RasterCache::forgetEarlier(Entry& entry) {
  for (const Kept& kept : entry.earlier) earlierBytes_ -= bytesOf(kept.picture);
  entry.earlier.clear();
}

void RasterCache::forgetEarlier() {
  for (auto& [object, entry] : entries_) forgetEarlier(entry);
}

}  // namespace runtime::display

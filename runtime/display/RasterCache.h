#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/Image.h"
#include "runtime/render/PixelRect.h"

namespace runtime::display {

// The compositor's memory of each object it draws: the object's picture, rasterised under the
// linear part of its device transform (scale, rotation, skew) and valid while that and the
// content signature stay the same, and where the object was drawn on the previous frame.
// Entries follow the objects' identity: a freed object's entry is never reused for another
// object at the same address. An entry also keeps pictures of the same content made under other
// transforms: a picture to paint through a changing scale, and earlier exact pictures for
// transforms that come back (a looping turn), the latter within a byte budget for all entries.
class RasterCache {
 public:
  // A picture of the object's content under `linear`; `area` as in Entry.
  struct Kept {
    render::Image picture;
    render::PixelRect area;
    geom::Matrix linear;
    // The frame it was last used in.
    std::uint64_t frame = 0;
  };

  struct Entry {
    std::weak_ptr<const events::EventDispatcher> owner;
    // The picture and what it was made for. `area` is in device pixels relative to the
    // object's translation.
    render::Image picture;
    render::PixelRect area;
    geom::Matrix linear;
    std::uint64_t signature = 0;
    std::uint64_t generation = 0;
    // False while `picture` is painted from `scaling` rather than rasterised for `linear`.
    bool exact = true;
    Kept scaling;
    std::vector<Kept> earlier;
    // The frame this entry was last drawn in and how.
    std::uint64_t frame = 0;
    render::PixelRect rect;
    double alpha = 1;
    std::uint64_t drawnGeneration = 0;
    const Entry* below = nullptr;
  };

  // Entries of objects gone or not drawn for this many frames are dropped.
  static constexpr std::uint64_t KEEP_FRAMES = 120;
  // The memory of all entries' earlier pictures, and how long one unused may stay when a new
  // one needs its room: longer than a loop's length.
  static constexpr std::size_t EARLIER_BYTES = 16 << 20;
  static constexpr std::uint64_t EARLIER_KEEP_FRAMES = 4 * KEEP_FRAMES;

  Entry& entryFor(const DisplayObject& object);

  // Keeps the entry's exact picture among its earlier ones, if the budget has room for it.
  void keepEarlier(Entry& entry, std::uint64_t frame);
  // Makes an earlier picture made under `linear` and covering `needed` the entry's picture,
  // keeping the one it replaces; false when there is none.
  bool takeEarlier(Entry& entry, const geom::Matrix& linear, const render::PixelRect& needed,
                   std::uint64_t frame);
  // Drops the entry's earlier pictures (its content changed), or every entry's.
  void forgetEarlier(Entry& entry);
  void forgetEarlier();
  std::size_t earlierBytes() const { return earlierBytes_; }

  // Before a frame: drops the entries of objects that have died, calling `lost` with those
  // drawn on the previous frame (`frame - 1`).
  template <typename Lost>
  void dropDead(std::uint64_t frame, Lost lost) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (!it->second.owner.expired()) {
        ++it;
        continue;
      }
      if (it->second.frame + 1 == frame) lost(it->second);
      forgetEarlier(it->second);
      it = entries_.erase(it);
    }
  }
  // After a frame: calls `lost` with the entries drawn on the previous frame but not on this
  // one, and drops those not drawn for KEEP_FRAMES.
  template <typename Lost>
  void sweep(std::uint64_t frame, Lost lost) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.frame + 1 == frame) lost(it->second);
      if (it->second.frame + KEEP_FRAMES < frame) {
        forgetEarlier(it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void clear() {
    entries_.clear();
    earlierBytes_ = 0;
  }

 private:
  static std::size_t bytesOf(const render::Image& picture);
  // Drops earlier pictures unused since `frame - EARLIER_KEEP_FRAMES` until `bytes` more fit.
  bool makeRoom(std::size_t bytes, std::uint64_t frame);

  std::unordered_map<const DisplayObject*, Entry> entries_;
  std::size_t earlierBytes_ = 0;
};

}  // namespace runtime::display

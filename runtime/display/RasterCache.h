#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/Image.h"
#include "runtime/render/PixelRect.h"

namespace runtime::display {

// The compositor's memory of each object it draws: the object's picture, rasterised under the
// linear part of its device transform (scale, rotation, skew) and valid while that and the
// content signature stay the same, and where the object was drawn on the previous frame.
// Entries follow the objects' identity: a freed object's entry is never reused for another
// object at the same address.
class RasterCache {
 public:
  struct Entry {
    std::weak_ptr<const events::EventDispatcher> owner;
    // The picture and what it was made for. `area` is in device pixels relative to the
    // object's translation.
    render::Image picture;
    render::PixelRect area;
    geom::Matrix linear;
    std::uint64_t signature = 0;
    std::uint64_t generation = 0;
    // The frame this entry was last drawn in and how.
    std::uint64_t frame = 0;
    render::PixelRect rect;
    double alpha = 1;
    std::uint64_t drawnGeneration = 0;
    const Entry* below = nullptr;
  };

  // Entries of objects gone or not drawn for this many frames are dropped.
  static constexpr std::uint64_t KEEP_FRAMES = 120;

  Entry& entryFor(const DisplayObject& object);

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
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void clear() { entries_.clear(); }

 private:
  std::unordered_map<const DisplayObject*, Entry> entries_;
};

}  // namespace runtime::display

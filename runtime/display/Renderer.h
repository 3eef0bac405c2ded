#pragma once

#include <cstdint>
#include <vector>

#include "runtime/display/DisplayPainter.h"
#include "runtime/display/RasterCache.h"
#include "runtime/display/Stage.h"
#include "runtime/render/DirtyRegion.h"
#include "runtime/render/Image.h"

namespace runtime::display {

// Composes the stage into a window-sized picture from cached pictures. Every leaf is rasterised
// at its full device transform and drawn at a whole-pixel offset, so moving it costs a blit;
// it is rasterised again only when its scale, rotation or content changes. While only its scale
// changes, a leaf is painted from a picture kept for an earlier scale and rasterised again once
// it comes to rest (the same transform on two frames running); a transform that comes back (a
// looping turn) takes the picture kept from its last time. Masked, filtered
// and bitmap-cached objects are cached as one picture of their subtree until something in it
// changes. Each frame redraws only the union of the old and new places of what changed, and a
// frame in which the tree did not change does nothing at all.
class Renderer {
 public:
  struct Statistics {
    int drawn = 0;       // objects on the frame
    int rasterised = 0;  // pictures made afresh
    int composed = 0;    // pictures blitted into the dirty region
    int scaled = 0;      // pictures painted from a kept picture through a changed scale
    int reused = 0;      // pictures taken again from an earlier frame's transform
  };

  // The least scale a kept picture is painted through (smaller ones lose detail), how far ahead
  // of growing art its kept picture is rasterised, and the largest such picture.
  static constexpr double MIN_SCALING = 0.5;
  static constexpr double SCALING_AHEAD = 2;
  static constexpr long long MAX_SCALING_PIXELS = 1 << 20;

  // The colour of the stage under all content, 0xRRGGBB.
  void setBackground(std::uint32_t rgb);
  std::uint32_t background() const { return background_; }

  // Brings `target` up to date and returns the region redrawn. `target` shows the stage's window
  // scaled to its own size (pixel for pixel when the sizes are the same). It must keep its
  // pixels between calls; another picture or size is redrawn whole.
  const render::DirtyRegion& render(const Stage& stage, render::Image& target);

  // A new picture of the whole window as the stage shows now: made from the last frame's
  // pictures when nothing changed since and none was painted through a scale, painted afresh
  // otherwise.
  render::Image picture(const Stage& stage) const;

  const Statistics& statistics() const { return statistics_; }

 private:
  enum class Kind { LEAF, GROUP };
  struct Item {
    RasterCache::Entry* entry;
    render::PixelRect rect;
    double alpha;
  };

  void walk(const DisplayObject& object, const geom::Matrix& parent, double alpha);
  void addItem(const DisplayObject& object, const geom::Matrix& device, double alpha, Kind kind);
  std::uint64_t signature(const DisplayObject& object, Kind kind) const;
  render::Image rasterised(const DisplayObject& object, Kind kind, const geom::Matrix& linear,
                           const render::PixelRect& area);
  // Paints the entry's picture for `linear` from its kept picture when the change is a scale;
  // false when it is not one or the picture it would need is too large.
  bool paintScaled(RasterCache::Entry& entry, const DisplayObject& object,
                   const geom::Matrix& linear, const render::PixelRect& needed);
  void compose(render::Image& target);
  // Draws the background and the last frame's pictures inside `region`; returns how many.
  int composeInto(render::Image& target, const render::DirtyRegion& region) const;

  std::uint32_t background_ = 0xFFFFFF;
  RasterCache cache_;
  DisplayPainter painter_;
  double filterScale_ = 1;
  std::vector<Item> items_;
  render::DirtyRegion dirty_;
  render::PixelRect viewport_;
  Statistics statistics_;
  std::uint64_t frame_ = 0;
  // False on a frame whose window transform changed: every picture is made afresh for it.
  bool steady_ = true;
  // Whether the last frame drew a picture painted through a scale.
  bool settling_ = false;
  // What the last frame was drawn from; any difference redraws.
  const cairo_surface_t* lastTarget_ = nullptr;
  render::PixelRect lastViewport_;
  geom::Matrix lastWindow_;
  std::uint64_t lastRevision_ = 0;
  bool invalidated_ = true;
};

}  // namespace runtime::display

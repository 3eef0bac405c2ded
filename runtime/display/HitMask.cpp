#include "runtime/display/HitMask.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/SvgDocument.h"

namespace runtime::display {

namespace {

// Small content is rasterised finer than one pixel per unit, so that a tiny
// shape scaled up on the stage still hits along its edges; huge content coarser,
// so that one mask never costs more than a few megabytes.
constexpr double MIN_SIDE = 256;
constexpr double MAX_SIDE = 2048;
constexpr double SCALE_STEPS = 4;

// Orders owners by their control block, not their address. That order stays valid after an owner
// has expired, so dead entries do not upset the map before they are swept out.
struct SharedKey {
  std::weak_ptr<const void> owner;
  std::string part;
  bool operator<(const SharedKey& other) const {
    if (owner.owner_before(other.owner)) return true;
    if (other.owner.owner_before(owner)) return false;
    return part < other.part;
  }
};

// Never destroyed, like the objects that may ask it during static destruction.
std::map<SharedKey, std::weak_ptr<const HitMask>>& sharedMasks() {
  static auto* masks = new std::map<SharedKey, std::weak_ptr<const HitMask>>;
  return *masks;
}

}  // namespace

std::shared_ptr<const HitMask> HitMask::of(const DisplayObject& object) {
  auto bounds = object.contentBounds();
  if (!bounds || bounds->isEmpty()) return nullptr;
  auto mask = std::make_shared<HitMask>();
  mask->bounds_ = *bounds;
  const double side = std::max(bounds->width, bounds->height);
  mask->scale_ = std::clamp(1.0, MIN_SIDE / side, MAX_SIDE / side);
  // An enlarging scale is rounded up to whole steps, so that art drawn under it can be cut to
  // about the part the mask covers (cut along units of its document that land on whole pixels),
  // keeping its offscreen groups that small.
  if (mask->scale_ > 1) mask->scale_ = std::ceil(mask->scale_ * SCALE_STEPS) / SCALE_STEPS;
  mask->width_ = std::max(1, static_cast<int>(std::ceil(bounds->width * mask->scale_)));
  mask->height_ = std::max(1, static_cast<int>(std::ceil(bounds->height * mask->scale_)));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_A8, mask->width_, mask->height_);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  render::SvgDocument::markDrawnOnce(cr);
  cairo_scale(cr, mask->scale_, mask->scale_);
  cairo_translate(cr, -bounds->x, -bounds->y);
  object.paintHitArea(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Only whether a pixel shows is kept: a bit of it, not its alpha's byte.
  const int stride = cairo_image_surface_get_stride(surface);
  const auto* data = cairo_image_surface_get_data(surface);
  mask->shown_.resize(static_cast<std::size_t>(mask->width_) * mask->height_);
  for (int y = 0; y < mask->height_; ++y) {
    const auto* row = data + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < mask->width_; ++x) {
      mask->shown_[static_cast<std::size_t>(y) * mask->width_ + x] = row[x] != 0;
    }
  }
  cairo_surface_destroy(surface);
  return mask;
}

std::shared_ptr<const HitMask> HitMask::shared(const std::shared_ptr<const void>& owner,
                                               const std::string& part,
                                               const DisplayObject& object) {
  if (!owner) return of(object);
  auto& masks = sharedMasks();
  std::erase_if(masks, [](const auto& entry) {
    return entry.first.owner.expired() || entry.second.expired();
  });
  // If of yields null, the slot stays expired and is swept out by the next call, which then tries
  // again.
  auto& slot = masks[SharedKey{owner, part}];
  auto mask = slot.lock();
  if (!mask) {
    mask = of(object);
    slot = mask;
  }
  return mask;
}

bool HitMask::hit(const geom::Point& local) const {
  if (!bounds_.containsPoint(local)) return false;
  int px = static_cast<int>((local.x - bounds_.x) * scale_);
  int py = static_cast<int>((local.y - bounds_.y) * scale_);
  px = std::clamp(px, 0, width_ - 1);
  py = std::clamp(py, 0, height_ - 1);
  return shown_[static_cast<std::size_t>(py) * width_ + px];
}

}  // namespace runtime::display

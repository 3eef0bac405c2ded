#include "runtime/display/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/CairoMatrix.h"

namespace runtime::display {

namespace {

// Pictures cover this much beyond the window, so that objects moving in from the edge do not
// need a new picture for every step.
constexpr int VIEW_MARGIN = 64;

// FNV-1a over 64-bit words.
struct Hash {
  std::uint64_t value = 0xcbf29ce484222325ULL;
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (i * 8)) & 0xFF;
      value *= 0x100000001b3ULL;
    }
  }
  void add(double number) {
    std::uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    add(bits);
  }
  // Rounded, so that the last bits of a product of two moving matrices do not count as a
  // change: a mask and its object moved together keep their picture.
  void add(const geom::Matrix& m) {
    // Steps of a millionth count: 0.5 and 0.5000001 both become 500000.
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(std::round(v * 1e6));
  }
};

// Device pixels per stage unit.
double scaleOf(const geom::Matrix& window) {
  // The determinant is the area factor, so its root is the mean scale: 2 across and 8 down give 4.
  // A degenerate matrix counts as 1.
  const double det = std::abs(window.a * window.d - window.b * window.c);
  return std::isfinite(det) && det > 0 ? std::sqrt(det) : 1;
}

// The stage's window (the device's screen) drawn over the whole of `target`, which may be larger
// or smaller, as in a desktop window showing the screen scaled.
geom::Matrix stageToTarget(const Stage& stage, const render::Image& target) {
  geom::Matrix toTarget;
  toTarget.scale(static_cast<double>(target.width()) / stage.windowWidth(),
                 static_cast<double>(target.height()) / stage.windowHeight());
  return stage.stageToWindow() * toTarget;
}

render::PixelRect inflated(const render::PixelRect& r, int by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

}  // namespace

void Renderer::setBackground(std::uint32_t rgb) {
  // The pictures do not contain the background, so a new colour needs a whole redraw but no
  // rasterising.
  if (background_ == (rgb & 0xFFFFFF)) return;
  background_ = rgb & 0xFFFFFF;
  invalidated_ = true;
}

const render::DirtyRegion& Renderer::render(const Stage& stage, render::Image& target) {
  statistics_ = {};
  dirty_.clear();
  if (target.empty()) return dirty_;
  const geom::Matrix window = stageToTarget(stage, target);
  viewport_ = {0, 0, target.width(), target.height()};
  steady_ = target.surface() == lastTarget_ && viewport_ == lastViewport_ && window == lastWindow_;
  const bool whole = invalidated_ || !steady_;
  // Pictures painted through a scale on the last frame are at rest on this one unless the
  // tree changed: they are then rasterised for their transforms.
  if (!whole && stage.treeRevision() == lastRevision_ && !settling_) return dirty_;
  // Pictures kept for the former window's scale would never be drawn again.
  if (!steady_) cache_.forgetEarlier();

  ++frame_;
  filterScale_ = scaleOf(window);
  painter_ = DisplayPainter({false, filterScale_});
  cache_.dropDead(frame_, [&](const RasterCache::Entry& entry) { dirty_.add(entry.rect); });
  items_.clear();
  for (const auto& child : stage.children()) walk(*child, window, 1);
  cache_.sweep(frame_, [&](const RasterCache::Entry& entry) { dirty_.add(entry.rect); });
  if (whole) {
    dirty_.clear();
    dirty_.add(viewport_);
  }
  dirty_.clipTo(viewport_);
  compose(target);
  settling_ = std::any_of(items_.begin(), items_.end(),
                          [](const Item& item) { return !item.entry->exact; });

  lastTarget_ = target.surface();
  lastViewport_ = viewport_;
  lastWindow_ = window;
  lastRevision_ = stage.treeRevision();
  invalidated_ = false;
  return dirty_;
}

void Renderer::walk(const DisplayObject& object, const geom::Matrix& parent, double alpha) {
  if (!object.visible() || object.maskedObject()) return;
  const double combined = alpha * object.alpha();
  if (combined <= 0) return;
  const geom::Matrix device = object.transformMatrix() * parent;
  // A zero scale shows nothing, here or below; cairo would refuse its transform.
  if (!device.invertible()) return;
  if (DisplayPainter::hasEffects(object) || object.cacheAsBitmap()) {
    addItem(object, device, combined, Kind::GROUP);
    return;
  }
  if (object.contentBounds()) addItem(object, device, combined, Kind::LEAF);
  if (const DisplayObjectContainer* container = object.asContainer()) {
    for (const auto& child : container->children()) walk(*child, device, combined);
  }
}

std::uint64_t Renderer::signature(const DisplayObject& object, Kind kind) const {
  Hash hash;
  hash.add(static_cast<std::uint64_t>(kind));
  hash.add(object.contentVersion());
  if (kind == Kind::LEAF) return hash.value;
  // A group's picture holds its subtree: any change below shows in a child's tree revision.
  if (const DisplayObjectContainer* container = object.asContainer()) {
    for (const auto& child : container->children()) {
      hash.add(reinterpret_cast<std::uintptr_t>(child.get()));
      hash.add(child->treeRevision());
    }
  }
  if (const auto& mask = object.mask()) {
    hash.add(reinterpret_cast<std::uintptr_t>(mask.get()));
    hash.add(mask->treeRevision());
    hash.add(DisplayPainter::maskToObject(object));
  }
  for (const GlowFilter& filter : object.filters()) {
    hash.add(static_cast<std::uint64_t>(filter.color));
    for (double v : {filter.alpha, filter.blurX, filter.blurY, filter.strength}) hash.add(v);
    hash.add(static_cast<std::uint64_t>(filter.quality) << 2 | filter.inner << 1 | filter.knockout);
  }
  hash.add(filterScale_);
  return hash.value;
}

void Renderer::addItem(const DisplayObject& object, const geom::Matrix& device, double alpha,
                       Kind kind) {
  if (!std::isfinite(device.tx) || !std::isfinite(device.ty)) return;
  const geom::Matrix linear{device.a, device.b, device.c, device.d, 0, 0};
  const auto bounds = kind == Kind::LEAF ? linear.transformRect(*object.contentBounds())
                                         : painter_.effectsBounds(object, linear);
  if (!bounds) return;
  const int x = static_cast<int>(std::lround(std::clamp(device.tx, -1e9, 1e9)));
  const int y = static_cast<int>(std::lround(std::clamp(device.ty, -1e9, 1e9)));
  // The part of the picture that can show: the window, relative to the object's offset.
  const render::PixelRect view =
      inflated({viewport_.x - x, viewport_.y - y, viewport_.width, viewport_.height}, VIEW_MARGIN);
  const render::PixelRect needed =
      inflated(render::PixelRect::covering(*bounds), 1).intersection(view);
  if (needed.isEmpty()) return;

  RasterCache::Entry& entry = cache_.entryFor(object);
  const std::uint64_t sig = signature(object, kind);
  if (entry.signature != sig) {
    cache_.forgetEarlier(entry);
    entry.scaling = {};
  }
  const bool sameContent = entry.signature == sig && !entry.picture.empty();
  const bool fits = entry.linear == linear && entry.area.contains(needed);
  if (sameContent && fits && entry.exact) {
    // The picture as it is.
  } else if (sameContent && cache_.takeEarlier(entry, linear, needed, frame_)) {
    ++statistics_.reused;
  } else if (!(sameContent && steady_ && kind == Kind::LEAF && entry.linear != linear &&
               entry.frame + 1 == frame_ && paintScaled(entry, object, linear, needed))) {
    // At rest, turned, new or changed: rasterised for this very transform.
    if (sameContent && steady_) cache_.keepEarlier(entry, frame_);
    entry.scaling = {};
    entry.picture = rasterised(object, kind, linear, needed);
    entry.area = needed;
    entry.linear = linear;
    entry.exact = true;
    ++entry.generation;
    entry.signature = sig;
  }

  const render::PixelRect rect{x + entry.area.x, y + entry.area.y, entry.area.width,
                               entry.area.height};
  const RasterCache::Entry* below = items_.empty() ? nullptr : items_.back().entry;
  if (entry.frame + 1 != frame_) {
    dirty_.add(rect);
  } else if (entry.rect != rect || entry.alpha != alpha ||
             entry.drawnGeneration != entry.generation || entry.below != below) {
    dirty_.add(entry.rect);
    dirty_.add(rect);
  }
  entry.frame = frame_;
  entry.rect = rect;
  entry.alpha = alpha;
  entry.drawnGeneration = entry.generation;
  entry.below = below;
  items_.push_back({&entry, rect, alpha});
}

render::Image Renderer::rasterised(const DisplayObject& object, Kind kind,
                                   const geom::Matrix& linear, const render::PixelRect& area) {
  render::Image picture(area.width, area.height);
  cairo_t* cr = cairo_create(picture.surface());
  cairo_translate(cr, -area.x, -area.y);
  const cairo_matrix_t m = render::CairoMatrix::from(linear);
  cairo_transform(cr, &m);
  if (kind == Kind::LEAF) {
    object.paintContent(cr);
  } else {
    painter_.paintWithEffects(cr, object);
  }
  cairo_destroy(cr);
  ++statistics_.rasterised;
  return picture;
}

// A picture painted through a scale of at most 1 and at least MIN_SCALING shows its content
// smoothly; art growing is rasterised ahead at SCALING_AHEAD times its scale, so that the next
// frames of the growth are painted from that one picture.
bool Renderer::paintScaled(RasterCache::Entry& entry, const DisplayObject& object,
                           const geom::Matrix& linear, const render::PixelRect& needed) {
  const auto ratio = [&](const geom::Matrix& from) -> std::optional<geom::Point> {
    const geom::Matrix relative = from.inverted() * linear;
    const double size = std::abs(relative.a) + std::abs(relative.d);
    if (!(size > 0) || std::abs(relative.b) + std::abs(relative.c) > 1e-9 * size ||
        relative.a <= 0 || relative.d <= 0) {
      return std::nullopt;
    }
    return geom::Point{relative.a, relative.d};
  };
  const auto usable = [&](const geom::Matrix& from) {
    const auto r = ratio(from);
    return r && r->x <= 1 + 1e-9 && r->y <= 1 + 1e-9 && r->x >= MIN_SCALING && r->y >= MIN_SCALING;
  };
  if (!entry.scaling.picture.empty() && usable(entry.scaling.linear)) {
    // Painted from the picture kept for the scale so far.
  } else if (entry.scaling.picture.empty() && entry.exact && usable(entry.linear)) {
    entry.scaling = {std::move(entry.picture), entry.area, entry.linear, frame_};
  } else {
    // Shrinking art that no kept picture serves is rasterised for this scale, and that picture
    // serves the next steps.
    const auto step = ratio(entry.linear);
    if (!step || std::max(step->x, step->y) <= 1) return false;
    geom::Matrix source = linear;
    source.scale(SCALING_AHEAD, SCALING_AHEAD);
    const render::PixelRect area =
        inflated(render::PixelRect::covering(source.transformRect(*object.contentBounds())), 1);
    if (area.area() > MAX_SCALING_PIXELS) return false;
    cache_.keepEarlier(entry, frame_);
    entry.scaling = {rasterised(object, Kind::LEAF, source, area), area, source, frame_};
  }
  entry.scaling.frame = frame_;
  render::Image picture(needed.width, needed.height);
  cairo_t* cr = cairo_create(picture.surface());
  cairo_translate(cr, -needed.x, -needed.y);
  const cairo_matrix_t m = render::CairoMatrix::from(entry.scaling.linear.inverted() * linear);
  cairo_transform(cr, &m);
  cairo_set_source_surface(cr, entry.scaling.picture.surface(), entry.scaling.area.x,
                           entry.scaling.area.y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
  entry.picture = std::move(picture);
  entry.area = needed;
  entry.linear = linear;
  entry.exact = false;
  ++entry.generation;
  ++statistics_.scaled;
  return true;
}

void Renderer::compose(render::Image& target) {
  statistics_.drawn = static_cast<int>(items_.size());
  if (dirty_.isEmpty()) return;
  statistics_.composed = composeInto(target, dirty_);
}

int Renderer::composeInto(render::Image& target, const render::DirtyRegion& region) const {
  cairo_t* cr = cairo_create(target.surface());
  region.clip(cr);
  // SOURCE overwrites what the last frame left inside the clip; the pictures are then blended over
  // it in list order. A picture that only partly meets the region is drawn whole and cut by the
  // clip.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, ((background_ >> 16) & 0xFF) / 255.0,
                       ((background_ >> 8) & 0xFF) / 255.0, (background_ & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  int composed = 0;
  for (const Item& item : items_) {
    if (!region.intersects(item.rect)) continue;
    cairo_set_source_surface(cr, item.entry->picture.surface(), item.rect.x, item.rect.y);
    if (item.alpha >= 1) {
      cairo_paint(cr);
    } else {
      cairo_paint_with_alpha(cr, item.alpha);
    }
    ++composed;
  }
  cairo_destroy(cr);
  return composed;
}

render::Image Renderer::picture(const Stage& stage) const {
  render::Image image(stage.windowWidth(), stage.windowHeight());
  const geom::Matrix window = stageToTarget(stage, image);
  const render::PixelRect whole{0, 0, image.width(), image.height()};
  if (!invalidated_ && stage.treeRevision() == lastRevision_ && window == lastWindow_ &&
      whole == lastViewport_ && !settling_) {
    // Nothing changed since the last frame, which was drawn only from pictures rasterised for
    // their transforms: its pictures make the same screen again.
    render::DirtyRegion all;
    all.add(whole);
    composeInto(image, all);
    return image;
  }
  image.fill(0xFF000000 | background_);
  cairo_t* cr = cairo_create(image.surface());
  const cairo_matrix_t m = render::CairoMatrix::from(window);
  cairo_transform(cr, &m);
  DisplayPainter({false, scaleOf(window)}).paintContents(cr, stage);
  cairo_destroy(cr);
  return image;
}

}  // namespace runtime::display

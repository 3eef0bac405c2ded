/*
 * Flattens the display tree into a back-to-front list of cached pictures and blits those that
 * touch the changed region. A frame goes through render(), which decides whether there is work;
 * walk(), which carries matrix and alpha down the tree; addItem(), which refreshes pictures and
 * records dirty rectangles; and compose(). The item list points into the cache and stays valid
 * after a frame, so that picture() can draw from it again.
 */
#include "runtime/display/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
  // Any of these makes the target's present pixels unusable, so the dirty rectangles alone would
  // not be enough.
  const bool whole = invalidated_ || target.surface() != lastTarget_ ||
                     viewport_ != lastViewport_ || window != lastWindow_;
  if (!whole && stage.treeRevision() == lastRevision_) return dirty_;

  // Counts only frames that get this far, so skipped calls neither age the cache entries nor break
  // the "drawn on the previous frame" test.
  ++frame_;
  filterScale_ = scaleOf(window);
  painter_ = DisplayPainter({false, filterScale_});
  // Must come before the walk: a new object may have the address of a dead one and needs an entry
  // of its own, while the dead one's old place still has to be repainted.
  cache_.dropDead(frame_, [&](const RasterCache::Entry& entry) { dirty_.add(entry.rect); });
  items_.clear();
  for (const auto& child : stage.children()) walk(*child, window, 1);
  // Entries the walk did not stamp with this frame belong to objects now hidden, removed or out of
  // view; their old places become dirty.
  cache_.sweep(frame_, [&](const RasterCache::Entry& entry) { dirty_.add(entry.rect); });
  if (whole) {
    dirty_.clear();
    dirty_.add(viewport_);
  }
  dirty_.clipTo(viewport_);
  compose(target);

  lastTarget_ = target.surface();
  lastViewport_ = viewport_;
  lastWindow_ = window;
  lastRevision_ = stage.treeRevision();
  invalidated_ = false;
  return dirty_;
}

void Renderer::walk(const DisplayObject& object, const geom::Matrix& parent, double alpha) {
  if (!object.visible() || object.maskedObject()) return;
  // Alpha is applied when blitting and is no part of the signature, so a fade reuses the picture.
  // Half inside half gives 0.25.
  const double combined = alpha * object.alpha();
  if (combined <= 0) return;
  const geom::Matrix device = object.transformMatrix() * parent;
  // A zero scale shows nothing, here or below; cairo would refuse its transform.
  if (!device.invertible()) return;
  // The walk stops here: the subtree is painted into this object's one picture, and its children
  // get no items.
  if (DisplayPainter::hasEffects(object) || object.cacheAsBitmap()) {
    addItem(object, device, combined, Kind::GROUP);
    return;
  }
  // Added before the children, because list order is drawing order and an object's own content
  // lies beneath them.
  if (object.contentBounds()) addItem(object, device, combined, Kind::LEAF);
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children()) walk(*child, device, combined);
  }
}

// Sums up what a picture depends on apart from the linear transform, which addItem() compares
// separately. Position and alpha are left out because neither needs a new picture.
std::uint64_t Renderer::signature(const DisplayObject& object, Kind kind) const {
  Hash hash;
  hash.add(static_cast<std::uint64_t>(kind));
  hash.add(object.contentVersion());
  if (kind == Kind::LEAF) return hash.value;
  // A group's picture holds its subtree: any change below shows in a child's tree revision.
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children()) {
      // The address is hashed in child order, so a replaced or reordered child changes the result
      // even when the revisions are equal.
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
    // Quality sits above two flag bits: quality 3, inner, no knockout gives 12 + 2 = 14.
    hash.add(static_cast<std::uint64_t>(filter.quality) << 2 | filter.inner << 1 | filter.knockout);
  }
  hash.add(filterScale_);
  return hash.value;
}

void Renderer::addItem(const DisplayObject& object, const geom::Matrix& device, double alpha,
                       Kind kind) {
  if (!std::isfinite(device.tx) || !std::isfinite(device.ty)) return;
  // Without the translation, a moved object compares equal and keeps its picture.
  const geom::Matrix linear{device.a, device.b, device.c, device.d, 0, 0};
  // The bounds of a leaf can be dereferenced because walk() adds one only when it has them.
  const auto bounds = kind == Kind::LEAF ? linear.transformRect(*object.contentBounds())
                                         : painter_.effectsBounds(object, linear);
  if (!bounds) return;
  // Clamped first so that the rounded value fits an int.
  const int x = static_cast<int>(std::lround(std::clamp(device.tx, -1e9, 1e9)));
  const int y = static_cast<int>(std::lround(std::clamp(device.ty, -1e9, 1e9)));
  // The part of the picture that can show: the window, relative to the object's offset.
  const render::PixelRect view =
      inflated({viewport_.x - x, viewport_.y - y, viewport_.width, viewport_.height}, VIEW_MARGIN);
  const render::PixelRect needed =
      inflated(render::PixelRect::covering(*bounds), 1).intersection(view);
  // Leaves the entry unstamped, so sweep() marks the place of an object that has just left the
  // view.
  if (needed.isEmpty()) return;

  RasterCache::Entry& entry = cache_.entryFor(object);
  const std::uint64_t sig = signature(object, kind);
  // A picture that covers more than is needed still serves, for instance when the object slides
  // partly out of view.
  if (entry.picture.empty() || entry.linear != linear || entry.signature != sig ||
      !entry.area.contains(needed)) {
    rasterise(entry, object, kind, linear, needed);
    entry.signature = sig;
  }

  // Taken from the picture's own area, which may be larger than what is needed now. An offset of
  // 100 and an area starting at -5 put the left edge at 95.
  const render::PixelRect rect{x + entry.area.x, y + entry.area.y, entry.area.width,
                               entry.area.height};
  // The item drawn just before this one. A change of neighbour reveals restacking, which no other
  // field here would show; the stored pointer is only compared, never followed.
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

void Renderer::rasterise(RasterCache::Entry& entry, const DisplayObject& object, Kind kind,
                         const geom::Matrix& linear, const render::PixelRect& area) {
  entry.picture = render::Image(area.width, area.height);
  cairo_t* cr = cairo_create(entry.picture.surface());
  // Cairo applies the later transform first, so points go through the linear part and are then
  // shifted, putting the area's corner at pixel 0, 0.
  cairo_translate(cr, -area.x, -area.y);
  const cairo_matrix_t m = render::CairoMatrix::from(linear);
  cairo_transform(cr, &m);
  if (kind == Kind::LEAF) {
    object.paintContent(cr);
  } else {
    painter_.paintWithEffects(cr, object);
  }
  cairo_destroy(cr);
  entry.area = area;
  entry.linear = linear;
  // Tells addItem() that the pixels differ even when the rectangle and alpha do not.
  ++entry.generation;
  ++statistics_.rasterised;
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
  // The same tests as in render() except for the target surface, since this draws into its own
  // image. They fail when the last target's size differed from the window's.
  if (!invalidated_ && stage.treeRevision() == lastRevision_ && window == lastWindow_ &&
      whole == lastViewport_) {
    // Nothing changed since the last frame: its pictures make the same screen again.
    render::DirtyRegion all;
    all.add(whole);
    composeInto(image, all);
    return image;
  }
  image.fill(0xFF000000 | background_);
  cairo_t* cr = cairo_create(image.surface());
  const cairo_matrix_t m = render::CairoMatrix::from(window);
  cairo_transform(cr, &m);
  // Paints through a local painter and leaves the cache and the dirty state alone.
  DisplayPainter({false, scaleOf(window)}).paintContents(cr, stage);
  cairo_destroy(cr);
  return image;
}

}  // namespace runtime::display

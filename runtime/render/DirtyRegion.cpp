/*
 * Gathers changed pixel rectangles into a short list. Each new rectangle first absorbs stored
 * neighbours, then joins the list, which collapses to its bounding box when too long. The result
 * can be cut to a limit, tested for overlap or set as a cairo clip.
 */
#include "runtime/render/DirtyRegion.h"

namespace runtime::render {

namespace {

// Two rectangles merge when their union covers at most this much more than the two do.
constexpr long long MERGE_SLACK = 64 * 64;

bool worthMerging(const PixelRect& a, const PixelRect& b) {
  // Two 10 x 10 rectangles in one row merge at x = 0 and 400 (4100 <= 4296) but not at 0 and 500
  // (5100).
  return a.intersects(b) || a.unionWith(b).area() <= a.area() + b.area() + MERGE_SLACK;
}

}  // namespace

void DirtyRegion::add(const PixelRect& rect) {
  if (rect.isEmpty()) return;
  PixelRect merged = rect;
  // A grown rectangle may now reach ones already passed over, so each merge restarts the scan;
  // erase() also invalidates the iterator.
  for (bool again = true; again;) {
    again = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      if (worthMerging(*it, merged)) {
        merged = merged.unionWith(*it);
        rects_.erase(it);
        again = true;
        break;
      }
    }
  }
  rects_.push_back(merged);
  if (rects_.size() > MAX_RECTS) {
    const PixelRect all = bounds();
    rects_.assign(1, all);
  }
}

PixelRect DirtyRegion::bounds() const {
  PixelRect all;
  for (const PixelRect& r : rects_) all = all.unionWith(r);
  return all;
}

bool DirtyRegion::intersects(const PixelRect& rect) const {
  for (const PixelRect& r : rects_) {
    if (r.intersects(rect)) return true;
  }
  return false;
}

void DirtyRegion::clipTo(const PixelRect& limit) {
  std::vector<PixelRect> kept;
  for (const PixelRect& r : rects_) {
    const PixelRect inside = r.intersection(limit);
    if (!inside.isEmpty()) kept.push_back(inside);
  }
  rects_ = std::move(kept);
}

void DirtyRegion::clip(cairo_t* cr) const {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  for (const PixelRect& r : rects_) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  // The path survives the restore, but the fill rule would not, so that is set afterwards.
  cairo_restore(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
}

}  // namespace runtime::render

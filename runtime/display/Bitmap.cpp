/*
 * Shows a BitmapData by painting its surface at the local origin, and registers with it as a
 * viewer so that pixel changes invalidate this object. The data keeps only a raw pointer back, so
 * each attach must be matched by a detach. A missing or disposed picture paints nothing, has no
 * bounds and is never hit.
 */
#include "runtime/display/Bitmap.h"

#include <cmath>

#include "runtime/display/DisplayPainter.h"

namespace runtime::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, bool smoothing) : smoothing_(smoothing) {
  setBitmapData(std::move(bitmapData));
}

Bitmap::~Bitmap() {
  // Without this the shared picture, which may outlive the Bitmap, would notify a dead object.
  if (bitmapData_) bitmapData_->detach(this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> bitmapData) {
  if (bitmapData == bitmapData_) return;
  if (bitmapData_) bitmapData_->detach(this);
  bitmapData_ = std::move(bitmapData);
  if (bitmapData_) bitmapData_->attach(this);
  invalidateContent();
}

void Bitmap::setSmoothing(bool smoothing) {
  if (smoothing == smoothing_) return;
  smoothing_ = smoothing;
  invalidateContent();
}

void Bitmap::paintContent(cairo_t* cr) const {
  if (!bitmapData_ || bitmapData_->disposed()) return;
  cairo_save(cr);
  cairo_set_source_surface(cr, bitmapData_->image().surface(), 0, 0);
  const bool smooth = smoothing_ || DisplayPainter::smoothing(cr);
  // The filter belongs to the source pattern, so it is set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, bitmapData_->width(), bitmapData_->height());
  cairo_fill(cr);
  cairo_restore(cr);
}

std::optional<geom::Rectangle> Bitmap::contentBounds() const {
  if (!bitmapData_ || bitmapData_->disposed()) return std::nullopt;
  return bitmapData_->rect();
}

bool Bitmap::hitContent(const geom::Point& local) const {
  if (!bitmapData_ || bitmapData_->disposed()) return false;
  // Floor, not a plain cast: -0.5 must become -1, outside, while a cast would give 0 and hit the
  // first column.
  const int x = static_cast<int>(std::floor(local.x));
  const int y = static_cast<int>(std::floor(local.y));
  if (x < 0 || y < 0 || x >= bitmapData_->width() || y >= bitmapData_->height()) return false;
  return (bitmapData_->getPixel32(x, y) >> 24) != 0;
}

}  // namespace runtime::display

/*
 * Reads, writes and draws into the pixels of one Cairo image. Pixels are stored premultiplied,
 * while callers pass and receive plain ARGB, so direct row access converts on the way in and out.
 * Edits of a rectangle round and clip it first, flush the Cairo surface, write the rows, mark the
 * surface dirty and then tell the attached Bitmaps. Drawing goes through a temporary Cairo context
 * instead. The image is reached through a check that throws once the picture has been disposed.
 */
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayPainter.h"
#include "runtime/render/CairoMatrix.h"

namespace runtime::display {

namespace {

// Used both ways: OR forces full alpha, AND picks the alpha byte out of a colour.
constexpr std::uint32_t OPAQUE = 0xFF000000;

// Both limits are allowed: 1 and MAX_SIDE pass, 0 and MAX_SIDE + 1 throw.
void checkSide(int side) {
  if (side < 1 || side > BitmapData::MAX_SIDE) {
    throw std::invalid_argument("picture side " + std::to_string(side) + " is outside 1 to " +
                                std::to_string(BitmapData::MAX_SIDE));
  }
}

// Sets every pixel's alpha to full.
void makeOpaque(render::Image& image) {
  // Cairo may hold drawing back, so it is flushed before the memory is touched directly; marking
  // the surface dirty afterwards makes Cairo take up the new contents.
  cairo_surface_flush(image.surface());
  const int width = image.width(), height = image.height();
  for (int y = 0; y < height; ++y) {
    std::uint32_t* line = image.row(y);
    // The colour bytes stay as stored, which equals laying the pixel over black: half-transparent
    // red, stored as 0x80800000, becomes the dark red 0xFF800000.
    for (int x = 0; x < width; ++x) line[x] |= OPAQUE;
  }
  image.markDirty();
}

// Pixel rectangles are given in whole pixels; fractions round to the nearest.
render::PixelRect whole(const geom::Rectangle& area) {
  // Position and size round separately, not the far edge: x 0.4 with width 1.4 gives column 0 and
  // width 1, although the edge at 1.8 is nearer to 2. Halves round away from zero.
  return {static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
          static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : transparent_(transparent) {
  checkSide(width);
  checkSide(height);
  image_ = render::Image(width, height);
  // An opaque picture ignores the alpha of fillColor: 0x00123456 fills as 0xFF123456.
  image_.fill(transparent ? fillColor : fillColor | OPAQUE);
}

BitmapData::BitmapData(render::Image image, bool transparent)
    : image_(std::move(image)), transparent_(transparent) {
  // Looks at the member because the parameter has already been moved from.
  if (image_.empty() || image_.width() == 0 || image_.height() == 0) {
    throw std::invalid_argument("a picture needs pixels");
  }
  if (!transparent_) makeOpaque(image_);
}

void BitmapData::changed() {
  // The list holds plain pointers, so a Bitmap has to be detached before it is destroyed.
  for (Bitmap* viewer : viewers_) viewer->pixelsChanged();
}

// Removes every entry of the viewer at once; one that is not in the list changes nothing.
void BitmapData::detach(Bitmap* viewer) { std::erase(viewers_, viewer); }

const render::Image& BitmapData::image() const {
  if (image_.empty()) throw std::logic_error("the picture has been disposed");
  return image_;
}

// Reuses the disposed check of image(). The cast is valid because image_ is not const and this
// method runs only on a non-const picture.
render::Image& BitmapData::pixels() { return const_cast<render::Image&>(image()); }

int BitmapData::width() const { return image().width(); }
int BitmapData::height() const { return image().height(); }

geom::Rectangle BitmapData::rect() const {
  return {0, 0, static_cast<double>(width()), static_cast<double>(height())};
}

render::PixelRect BitmapData::clip(const geom::Rectangle& area) const {
  // On a picture 100 wide, an area at x -5 with width 10 leaves columns 0 to 4.
  return whole(area).intersection({0, 0, width(), height()});
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

std::uint32_t BitmapData::getPixel32(int x, int y) const { return image().pixel32(x, y); }

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
  // The pixel's present alpha is kept: 0x80FFFFFF set to 0x112233 becomes 0x80112233.
  const std::uint32_t alpha = transparent_ ? getPixel32(x, y) & OPAQUE : OPAQUE;
  setPixel32(x, y, alpha | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  pixels().setPixel32(x, y, transparent_ ? argb : argb | OPAQUE);
  // Viewers are told for each single pixel; fillRect and setPixels tell them once for a whole
  // area.
  changed();
}

void BitmapData::fillRect(const geom::Rectangle& area, std::uint32_t argb) {
  const render::PixelRect r = clip(area);
  render::Image& image = pixels();
  if (!r.isEmpty()) {
    cairo_surface_flush(image.surface());
    // Converted once for all pixels. The value replaces what is there without blending, so 0
    // clears a transparent picture.
    const std::uint32_t value = render::Image::premultiply(transparent_ ? argb : argb | OPAQUE);
    for (int y = r.y; y < r.bottom(); ++y) {
      std::uint32_t* line = image.row(y);
      for (int x = r.x; x < r.right(); ++x) line[x] = value;
    }
    image.markDirty();
  }
  changed();
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, bool mergeAlpha) {
  const render::PixelRect from = whole(sourceRect);
  const int dx = static_cast<int>(std::lround(destPoint.x));
  const int dy = static_cast<int>(std::lround(destPoint.y));
  // The part of the rectangle that lies inside both pictures, as offsets into it.
  const int left = std::max({0, -from.x, -dx});
  // With from.x -2, width 10, dx -5 and both pictures 100 wide, left is 5 and right is 10: source
  // columns 3 to 7 land in columns 0 to 4.
  const int top = std::max({0, -from.y, -dy});
  const int right = std::min({from.width, source.width() - from.x, width() - dx});
  const int bottom = std::min({from.height, source.height() - from.y, height() - dy});
  if (right <= left || bottom <= top) return;
  const int count = right - left;

  // A copy of the source rows first: source and destination may be the same picture.
  const render::Image& src = source.image();
  cairo_surface_flush(src.surface());
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(count) * (bottom - top));
  for (int j = top; j < bottom; ++j) {
    const std::uint32_t* line = src.row(from.y + j) + from.x + left;
    std::copy(line, line + count, rows.begin() + static_cast<std::ptrdiff_t>(j - top) * count);
  }
  render::Image& image = pixels();
  cairo_surface_flush(image.surface());
  for (int j = top; j < bottom; ++j) {
    std::uint32_t* line = image.row(dy + j) + dx + left;
    const std::uint32_t* in = rows.data() + static_cast<std::size_t>(j - top) * count;
    for (int i = 0; i < count; ++i) {
      std::uint32_t out = in[i];
      if (mergeAlpha) {
        // Source-over on premultiplied channels, with 127 added to round to nearest. Source alpha
        // 128 keeps 127 parts of what is below: 255 there gives 127, plus 128 makes 255. A
        // premultiplied channel never exceeds its alpha, so the sum fits its byte.
        const std::uint32_t keep = 255 - (out >> 24);
        const std::uint32_t under = line[i];
        auto mix = [&](int shift) {
          return ((((under >> shift) & 0xFF) * keep + 127) / 255 + ((out >> shift) & 0xFF))
                 << shift;
        };
        out = mix(24) | mix(16) | mix(8) | mix(0);
      }
      // In an opaque picture the colour is restored to full strength before the alpha is forced:
      // 0x80800000 becomes 0xFFFF0000. After a merge the alpha is already 255, so the colour stays
      // as mixed.
      line[i] = transparent_ ? out : render::Image::unpremultiply(out) | OPAQUE;
    }
  }
  image.markDirty();
  changed();
}

void BitmapData::drawWith(const geom::Matrix& matrix,
                          const std::optional<geom::Rectangle>& clipRect,
                          const std::function<void(cairo_t*)>& paint) {
  render::Image& image = pixels();
  {
    // Art that throws while it paints leaves the context (and its reference to the pixels)
    // released all the same.
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(image.surface()),
                                                                     &cairo_destroy);
    cairo_t* cr = context.get();
    if (clipRect) {
      // Clipping comes before the transform, so clipRect is in this picture's own pixels. The
      // other way round, a matrix scaling by 2 would double the clip as well.
      cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
      cairo_clip(cr);
    }
    const cairo_matrix_t m = render::CairoMatrix::from(matrix);
    cairo_transform(cr, &m);
    paint(cr);
  }
  // Drawing over opaque pixels leaves them opaque; only rounding can lower the alpha.
  if (!transparent_) makeOpaque(image);
  changed();
}

void BitmapData::draw(const BitmapData& source, const geom::Matrix& matrix, bool smoothing,
                      const std::optional<geom::Rectangle>& clipRect) {
  // Drawing a picture into itself reads from a copy.
  const render::Image copy = &source == this ? image().copy() : render::Image();
  // The copy is empty unless the source is this picture. The reference captured below stays valid
  // because drawWith calls the lambda before it returns.
  const render::Image& from = copy.empty() ? source.image() : copy;
  drawWith(matrix, clipRect, [&](cairo_t* cr) {
    cairo_set_source_surface(cr, from.surface(), 0, 0);
    // The filter belongs to the pattern that setting the source has just created, so it has to be
    // set after it.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
  });
}

void BitmapData::draw(const DisplayObject& source, const geom::Matrix& matrix, bool smoothing,
                      const std::optional<geom::Rectangle>& clipRect) {
  drawWith(matrix, clipRect, [&](cairo_t* cr) {
    DisplayPainter({smoothing, 1}).paintContents(cr, source);
  });
}

std::vector<std::uint8_t> BitmapData::getPixels(const geom::Rectangle& area) const {
  const render::PixelRect r = clip(area);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(r.area()) * 4);
  cairo_surface_flush(image().surface());
  for (int y = r.y; y < r.bottom(); ++y) {
    const std::uint32_t* line = image().row(y);
    for (int x = r.x; x < r.right(); ++x) {
      const std::uint32_t argb = render::Image::unpremultiply(line[x]);
      // Highest byte first: 0xFF102030 is written as FF, 10, 20, 30. The shift must be signed for
      // the loop to end below 0.
      for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
      }
    }
  }
  return bytes;
}

void BitmapData::setPixels(const geom::Rectangle& area, std::span<const std::uint8_t> bytes) {
  const render::PixelRect r = clip(area);
  // Counts the clipped rectangle, and the rows are packed to its width: an area 10 by 1 at the
  // left edge of a picture 4 wide needs 16 bytes. Checked before a pixel is written; extra bytes
  // are ignored.
  if (bytes.size() < static_cast<std::size_t>(r.area()) * 4) {
    throw std::invalid_argument("not enough bytes for the pixels of the rectangle");
  }
  render::Image& image = pixels();
  cairo_surface_flush(image.surface());
  const std::uint8_t* p = bytes.data();
  for (int y = r.y; y < r.bottom(); ++y) {
    std::uint32_t* line = image.row(y);
    for (int x = r.x; x < r.right(); ++x, p += 4) {
      const std::uint32_t argb = static_cast<std::uint32_t>(p[0]) << 24 |
                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                 static_cast<std::uint32_t>(p[2]) << 8 | p[3];
      // Premultiplying rounds, so the colour of a translucent pixel may read back slightly
      // different, and at alpha 0 it is lost.
      line[x] = render::Image::premultiply(transparent_ ? argb : argb | OPAQUE);
    }
  }
  image.markDirty();
  changed();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  // The clone has its own pixels and starts without viewers.
  return std::make_shared<BitmapData>(image().copy(), transparent_);
}

void BitmapData::dispose() {
  // Skips the disposed check, so disposing again does not throw here. Viewers stay attached and
  // are told, though the pixels are gone.
  image_ = render::Image();
  changed();
}

}  // namespace runtime::display

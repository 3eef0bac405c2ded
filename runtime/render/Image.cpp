/*
 * Wraps one cairo ARGB32 image surface and gives direct access to its premultiplied pixels.
 * Methods here that touch pixel memory first flush the surface, so pending cairo drawing has
 * landed, and those that write mark it dirty afterwards, so cairo drops what it cached. Code that
 * goes through row() must keep that order itself. A default-made or moved-from image has no
 * surface and reports zero for its sizes.
 */
#include "runtime/render/Image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace runtime::render {

namespace {

// Cairo reports failure through an error surface, not null, so the status must be tested; any
// failure, an oversized picture included, becomes std::bad_alloc.
cairo_surface_t* checked(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::bad_alloc();
  }
  return surface;
}

}  // namespace

Image::Image(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
  // A zero side is accepted and still makes a surface, so empty() is false for it.
  surface_ = checked(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Image::Image(Image&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
  // Without this test, a self-move would keep a pointer to the surface just destroyed.
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
}

Image Image::copy() const {
  if (empty()) return Image();
  Image result(width(), height());
  cairo_surface_flush(surface_);
  const int bytes = width() * 4;
  for (int y = 0; y < height(); ++y) std::memcpy(result.row(y), row(y), bytes);
  result.markDirty();
  return result;
}

int Image::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Image::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }
int Image::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

// Needs a surface and a y within the height; neither is checked here.
std::uint32_t* Image::row(int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                          static_cast<std::ptrdiff_t>(y) * stride());
}

const std::uint32_t* Image::row(int y) const { return const_cast<Image*>(this)->row(y); }

void Image::markDirty() {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

std::uint32_t Image::pixel32(int x, int y) const {
  // Also catches an image without a surface, whose width is 0, before row() is reached.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  cairo_surface_flush(surface_);
  return unpremultiply(row(y)[x]);
}

void Image::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  cairo_surface_flush(surface_);
  row(y)[x] = premultiply(argb);
  cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

void Image::fill(std::uint32_t argb) {
  if (empty()) return;
  cairo_surface_flush(surface_);
  const std::uint32_t value = premultiply(argb);
  const int w = width(), h = height();
  for (int y = 0; y < h; ++y) std::fill_n(row(y), w, value);
  markDirty();
}

bool Image::isOpaque() const {
  // With no pixels, nothing is translucent.
  if (empty()) return true;
  cairo_surface_flush(surface_);
  const int w = width(), h = height();
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* line = row(y);
    for (int x = 0; x < w; ++x) {
      if ((line[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

std::uint32_t Image::premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  // Rounds to nearest: 200 at alpha 128 is stored as (25600 + 127) / 255 = 100. unpremultiply()
  // turns that into (25500 + 64) / 128 = 199, so translucent colours may not survive a round trip
  // exactly.
  auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
         channel(argb & 0xFF);
}

std::uint32_t Image::unpremultiply(std::uint32_t premultiplied) {
  const std::uint32_t a = premultiplied >> 24;
  if (a == 0xFF) return premultiplied;
  // Avoids dividing by zero below.
  if (a == 0) return 0;
  auto channel = [a](std::uint32_t c) {
    const std::uint32_t value = (c * 255 + a / 2) / a;
    // A channel above its alpha would overflow into its neighbour: 200 at alpha 100 gives 510.
    return value > 255 ? 255u : value;
  };
  return (a << 24) | (channel((premultiplied >> 16) & 0xFF) << 16) |
         (channel((premultiplied >> 8) & 0xFF) << 8) | channel(premultiplied & 0xFF);
}

}  // namespace runtime::render

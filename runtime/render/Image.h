#pragma once

#include <cairo.h>

#include <cstdint>

namespace runtime::render {

// A picture in cairo's premultiplied ARGB32 layout. Owns one image surface; move-only so that
// two owners never write the same pixels by accident (use copy() for a deep copy).
class Image {
 public:
  Image() = default;
  // Transparent black pixels. Throws std::invalid_argument for a negative size and
  // std::bad_alloc when cairo cannot make the surface.
  Image(int width, int height);

  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image();

  Image copy() const;

  bool empty() const { return surface_ == nullptr; }
  int width() const;
  int height() const;
  int stride() const;
  cairo_surface_t* surface() const { return surface_; }

  // Row y as native-endian 0xAARRGGBB premultiplied words. Call markDirty() after writing
  // through these unless the writes went through cairo.
  std::uint32_t* row(int y);
  const std::uint32_t* row(int y) const;
  void markDirty();

  // Unpremultiplied 0xAARRGGBB; out-of-range positions read as 0 and ignore writes.
  std::uint32_t pixel32(int x, int y) const;
  void setPixel32(int x, int y, std::uint32_t argb);

  void fill(std::uint32_t argb);
  bool isOpaque() const;

  static std::uint32_t premultiply(std::uint32_t argb);
  static std::uint32_t unpremultiply(std::uint32_t premultiplied);

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace runtime::render

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/Image.h"
#include "runtime/render/PixelRect.h"
#include "runtime/value/Object.h"

namespace runtime::display {

class Bitmap;
class DisplayObject;

// Pixels that code can read, write and draw into; shown on the stage through Bitmap. Colours are
// unpremultiplied 0xAARRGGBB. An opaque picture keeps every pixel's alpha at 0xFF. After
// dispose() the pixels are gone and every use throws std::logic_error.
class BitmapData : public value::Object {
 public:
  static constexpr int MAX_SIDE = 8192;

  // Throws std::invalid_argument for a side outside 1 to MAX_SIDE.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  // Takes a decoded picture; throws std::invalid_argument for an empty one.
  explicit BitmapData(render::Image image, bool transparent = true);
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const;
  int height() const;
  bool transparent() const { return transparent_; }
  geom::Rectangle rect() const;

  std::uint32_t getPixel(int x, int y) const;
  std::uint32_t getPixel32(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t rgb);
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const geom::Rectangle& area, std::uint32_t argb);

  // Copies a rectangle of `source` to `destPoint`; with mergeAlpha the source is laid over what
  // is there, otherwise it replaces it. Parts outside either picture are skipped.
  void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                  const geom::Point& destPoint, bool mergeAlpha = false);
  // Draws over the present pixels: a picture, or a display object and its children (its own
  // position, scale, rotation and alpha left out) under `matrix`. Smoothing filters pictures
  // that are scaled or rotated on the way.
  void draw(const BitmapData& source, const geom::Matrix& matrix = {}, bool smoothing = false,
            const std::optional<geom::Rectangle>& clipRect = std::nullopt);
  void draw(const DisplayObject& source, const geom::Matrix& matrix = {}, bool smoothing = false,
            const std::optional<geom::Rectangle>& clipRect = std::nullopt);

  // Rows of 4-byte big-endian ARGB pixels of the part of `area` inside the picture.
  std::vector<std::uint8_t> getPixels(const geom::Rectangle& area) const;
  // The inverse of getPixels; throws std::invalid_argument when `bytes` is too short.
  void setPixels(const geom::Rectangle& area, std::span<const std::uint8_t> bytes);

  std::shared_ptr<BitmapData> clone() const;
  void dispose();
  bool disposed() const { return image_.empty(); }

  // Throws std::logic_error once disposed.
  const render::Image& image() const;

 private:
  friend class Bitmap;

  render::Image& pixels();
  // Tells the Bitmaps showing these pixels that they changed.
  void changed();
  void attach(Bitmap* viewer) { viewers_.push_back(viewer); }
  void detach(Bitmap* viewer);
  // The whole-pixel part of `area` inside the picture.
  render::PixelRect clip(const geom::Rectangle& area) const;
  void drawWith(const geom::Matrix& matrix, const std::optional<geom::Rectangle>& clipRect,
                const std::function<void(cairo_t*)>& paint);

  render::Image image_;
  bool transparent_;
  std::vector<Bitmap*> viewers_;
};

}  // namespace runtime::display

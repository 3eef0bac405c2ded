#pragma once

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace runtime::display {

// A leaf showing a BitmapData; changes of the pixels show on the next frame. Without
// smoothing a scaled picture shows its pixels as blocks.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = false);
  ~Bitmap() override;

  const std::shared_ptr<BitmapData>& bitmapData() const { return bitmapData_; }
  void setBitmapData(std::shared_ptr<BitmapData> bitmapData);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool smoothing);

  void paintContent(cairo_t* cr) const override;
  std::optional<geom::Rectangle> contentBounds() const override;
  // Hit where the picture's pixel is not fully transparent.
  bool hitContent(const geom::Point& local) const override;

 private:
  friend class BitmapData;
  void pixelsChanged() { invalidateContent(); }

  std::shared_ptr<BitmapData> bitmapData_;
  bool smoothing_;
};

}  // namespace runtime::display

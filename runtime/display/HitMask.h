#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

namespace runtime::display {

class DisplayObject;

// Where one piece of content shows, rasterised once in its local units so that
// shape hit tests need no drawing; instances of the same content share one.
class HitMask {
 public:
  // Paints the object's own hit area (paintHitArea) over its contentBounds;
  // null when the object has no content.
  static std::shared_ptr<const HitMask> of(const DisplayObject& object);
  // The one mask of content that instances share: `owner` is what they share
  // (a parsed picture), `part` tells its pieces apart (an element id). Built from
  // the first instance asked for; kept while an instance holds it.
  static std::shared_ptr<const HitMask> shared(const std::shared_ptr<const void>& owner,
                                               const std::string& part,
                                               const DisplayObject& object);

  // Whether the content is not fully transparent at this local point.
  bool hit(const geom::Point& local) const;
  const geom::Rectangle& bounds() const { return bounds_; }

 private:
  geom::Rectangle bounds_;
  double scale_ = 1;
  int width_ = 0;
  int height_ = 0;
  // Row by row, whether each pixel is not fully transparent.
  std::vector<bool> shown_;
};

}  // namespace runtime::display

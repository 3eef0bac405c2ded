/*
 * Fetches symbols from the program's current domain and returns copies that the caller owns, as
 * pixels or as text.
 */
#include "runtime/module/EmbeddedArt.h"

#include <cmath>
#include <stdexcept>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/module/ApplicationDomain.h"

namespace runtime::module {

std::shared_ptr<runtime::display::BitmapData> EmbeddedArt::picture(const std::string& symbol) {
  auto art = ApplicationDomain::current()->create(symbol);
  if (auto* bitmap = dynamic_cast<runtime::display::Bitmap*>(art.get())) {
    // Cloned so that changes by the caller do not reach the symbol's own pixels. A bitmap without
    // data falls through and is drawn like vector art.
    if (bitmap->bitmapData()) return bitmap->bitmapData()->clone();
  }
  const runtime::geom::Rectangle bounds = art->getBounds(art.get());
  // From the registration point, so atlas coordinates are the drawing's own.
  const double right = bounds.x + bounds.width;
  const double bottom = bounds.y + bounds.height;
  // Also rejects art lying wholly left of or above the registration point.
  if (right < 1 || bottom < 1) throw std::out_of_range("the art \"" + symbol + "\" is empty");
  // Bounds with x = -10 and width 50.4 give right = 40.4 and so 41 columns; the part left of zero
  // gets no room.
  auto pixels = std::make_shared<runtime::display::BitmapData>(
      static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom)), true, 0);
  pixels->draw(*art, {}, true);
  return pixels;
}

std::string EmbeddedArt::text(const std::string& symbol) {
  auto bytes = ApplicationDomain::current()->data(symbol);
  // Copies the bytes unchanged, zero bytes included, with no check of the encoding.
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace runtime::module

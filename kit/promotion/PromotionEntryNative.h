#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/events/Lifetime.h"

namespace runtime::display {
class BitmapData;
class Bitmap;
class Shape;
}  // namespace runtime::display

namespace kit::promotion {

// One promoted app in the window: its cell of the icon sheet, which a click opens as a web
// page (http and https links) or as the store's page of an app id (any other link). Entries
// take their cell by their place among all entries made; the first one asks for the sheet and
// every entry gets its picture on the frame after the sheet is there.
class PromotionEntryNative : public runtime::display::Sprite {
 public:
  static constexpr int CELL = 256;
  static constexpr int CELLS_ACROSS = 4;
  // The window shows eight consecutive entries from 0, 4 or 8, so only these get pictures.
  static constexpr int SHOWN_ENTRIES = 16;
  static constexpr double HEIGHT = 116;
  static constexpr double ICON_WIDTH = 111;
  static constexpr double ICON_HEIGHT = 113;
  static constexpr double ICON_LEFT = 6;

  // The third argument has no effect.
  PromotionEntryNative(std::string textureURL, std::string link, bool serverMerged = true);
  ~PromotionEntryNative() override;

  const std::string& link() const { return link_; }
  const std::shared_ptr<runtime::display::Bitmap>& icon() const { return icon_; }

  // Hands every entry made so far its cell of the sheet.
  static void commit(const runtime::display::BitmapData& source);
  static const std::vector<PromotionEntryNative*>& bitmaps();
  static bool imageLoading();

 private:
  void setIcon(std::shared_ptr<runtime::display::BitmapData> picture);
  void onClick();

  std::string link_;
  std::shared_ptr<runtime::display::Bitmap> icon_;
  std::shared_ptr<runtime::display::Shape> clip_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::promotion

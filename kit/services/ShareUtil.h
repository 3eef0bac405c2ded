#pragma once

#include <functional>
#include <memory>

namespace runtime::display {
class BitmapData;
}

namespace kit::services {

// Pictures the player may keep or share. It holds one picture at a time, the snapshot, stamped
// with the publisher's watermark once initialize() has made one: saveLocal() puts it into the
// photo album (or, on a desktop, offers it through the save-file facility), share() posts a
// reduced copy to Facebook, or on Chinese-language devices writes it to "temp.png".
class ShareUtil {
 public:
  // Makes a watermark picture; null (or an exception) when it cannot.
  using PictureMaker = std::function<std::shared_ptr<runtime::display::BitmapData>()>;

  static constexpr const char* FACEBOOK_APP_ID = "4815162342108000";
  static constexpr const char* SHARE_TEXT = "免费手机游戏尽在http://m.quilo.example";
  static constexpr const char* SHARED_FILE = "temp.png";
  // Screens wider than this take the double-size watermark.
  static constexpr int DOUBLE_WATERMARK_ABOVE = 769;
  static constexpr int WATERMARK_MARGIN = 5;
  static constexpr double SHARE_SCALE = 0.6;

  ShareUtil() = delete;

  static void initialize(const PictureMaker& watermark, const PictureMaker& doubleWatermark);
  // The picture becomes the snapshot; the one before is disposed.
  static void snap(std::shared_ptr<runtime::display::BitmapData> picture);
  // True once the snapshot is in the album (confirmed by an alert) or saved as a file; false,
  // with the reason in the log, when there is no snapshot or it could not be kept.
  static bool saveLocal();
  static void share();
  // Disposes the snapshot and forgets it.
  static void clear();

  static const std::shared_ptr<runtime::display::BitmapData>& snapshot();
  static const std::shared_ptr<runtime::display::BitmapData>& watermark();
  // The reduced copy of the last share.
  static const std::shared_ptr<runtime::display::BitmapData>& content();
  static bool fbInitialized();
};

}  // namespace kit::services

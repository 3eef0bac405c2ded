#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/ResizeFollower.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Lifetime.h"

namespace runtime::display {
class Bitmap;
class BitmapData;
}  // namespace runtime::display

namespace kit::promotion {

// The modal "more games" panel: up to eight icons in two rows of four over a dimmed screen,
// with a close button at the panel's top-right corner. Laid out afresh each time it is added
// to the stage and whenever the screen changes size while it is there; while it is there,
// every press on the stage is cancelled before it reaches anything, and clicks still reach the
// icons and the close button.
class CrossPromotionWindow : public runtime::display::Sprite {
 public:
  using Entry = std::shared_ptr<runtime::display::DisplayObject>;

  // The embedded art, symbols of the host module.
  static constexpr const char* BACKGROUND = "CrossPromotionWindow.background";
  static constexpr const char* TITLE = "CrossPromotionWindow.title";
  static constexpr const char* CLOSE_BUTTON = "CrossPromotionWindow.closeButton";
  static constexpr const char* NAME = "cpWindow";

  // The title strip and the cells, in the panel picture's pixels.
  static constexpr double TITLE_X = 145;
  static constexpr double TITLE_Y = 24;
  static constexpr double TITLE_WIDTH = 274;
  static constexpr double TITLE_HEIGHT = 32;
  static constexpr double CELL_X = 28;
  static constexpr double CELL_Y = 68;
  static constexpr double CELL_STEP_X = 120;
  static constexpr double CELL_STEP_Y = 122;
  static constexpr int SHOWN = 8;
  // The panel leaves this much of the reference width free; the close button sits this far
  // inside its right edge and above its top, in panel pixels.
  static constexpr double MARGIN = 20;
  static constexpr double CLOSE_INSET_X = 20;
  static constexpr double CLOSE_RAISE_Y = 10;
  static constexpr double LANDSCAPE_GAP = 0.22;
  // The widest the panel grows, in the screen's density-independent units: its picture's own
  // size, which a tablet shows as large as a phone does.
  static constexpr double MAX_PANEL_WIDTH = 528;
  // An icon's size in its cell, and how far inside its corner the "Ad" mark sits, in panel
  // pixels.
  static constexpr double ICON_WIDTH = 111;
  static constexpr double ICON_HEIGHT = 113;
  static constexpr double MARK_INSET = 4;
  // The close button's smallest width on the screen, in its units.
  static constexpr double MIN_CLOSE_SIZE = 48;

  CrossPromotionWindow();
  ~CrossPromotionWindow() override;

  // Lays out up to eight of the entries, starting at entry 0, 4 or 8 by a random draw.
  void setDataProvider(const std::vector<Entry>& dataProvider);
  // Fully opaque; the caller adds the window to the stage first.
  void show();

  // The first entry shown for a draw r from [0, 1).
  static int startOffset(double r);
  // The draw setDataProvider uses, uniform in [0, 1) unless replaced; null restores it.
  static double random();
  static void setRandom(std::function<double()> random);

  const std::shared_ptr<runtime::display::Bitmap>& bg() const { return bg_; }
  const std::shared_ptr<runtime::display::Sprite>& container() const { return container_; }
  const std::shared_ptr<runtime::display::Sprite>& button() const { return button_; }

 private:
  void layout();
  void leaveStage();
  void close();

  std::shared_ptr<runtime::display::Bitmap> bg_;
  std::shared_ptr<runtime::display::Sprite> container_;
  std::shared_ptr<runtime::display::Sprite> button_;
  // The "Ad" mark of each icon shown, kept at its size on the screen whatever the panel's scale.
  std::vector<std::shared_ptr<runtime::display::Sprite>> adMarks_;
  runtime::events::ListenerRef pressBlocker_;
  runtime::display::Stage* blockedStage_ = nullptr;
  runtime::display::ResizeFollower follower_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::promotion

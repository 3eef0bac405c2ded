#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"

namespace runtime::display {

class MovieClip;
class Sprite;

// The root of the display tree, sized by the authored content and shown in a
// window through its scale mode and alignment. stageToWindow() is the one
// transform from stage units to window pixels: the renderer draws with it and
// the hosts map pointer positions back through it. stageWidth/stageHeight
// report the content size, except under noScale, where they are the window's.
// A change of the window size dispatches "resize" on the stage.
class Stage : public DisplayObjectContainer {
 public:
  static constexpr const char* EXACT_FIT = "exactFit";
  static constexpr const char* NO_BORDER = "noBorder";
  static constexpr const char* SHOW_ALL = "showAll";
  static constexpr const char* NO_SCALE = "noScale";

  // The authored content size; the window starts at that size too.
  Stage(int contentWidth, int contentHeight);

  const std::string& scaleMode() const { return scaleMode_; }
  // Returns false, changing nothing, for an unknown mode.
  bool setScaleMode(std::string_view mode);
  // Any of "", "T", "B", "L", "R", "TL", "TR", "BL", "BR" (letters in any order);
  // other letters are ignored. Empty centres the content.
  const std::string& align() const { return align_; }
  void setAlign(std::string_view align);

  int contentWidth() const { return contentWidth_; }
  int contentHeight() const { return contentHeight_; }
  void setWindowSize(int width, int height);
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  int stageWidth() const;
  int stageHeight() const;
  void setFullScreenSize(int width, int height);
  int fullScreenWidth() const { return fullScreenWidth_; }
  int fullScreenHeight() const { return fullScreenHeight_; }

  geom::Matrix stageToWindow() const;
  geom::Point windowToStage(const geom::Point& window) const;
  // Puts `object` at (x, y) of the window (the device's screen), in pixels, with its own unit
  // `pixelsPerUnit` screen pixels whatever the scale mode: how native overlays such as ads sit
  // over the app, sized in density-independent units. It holds for the scale mode, alignment and
  // window size in force now.
  void placeOnScreen(DisplayObject& object, double x, double y, double pixelsPerUnit = 1) const;

  // Frames per second, as the program sets it; the frame loop follows the handler.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double framesPerSecond);
  void setFrameRateHandler(std::function<void(double)> handler);

  // The object that receives key input; null sends it to the stage.
  std::shared_ptr<InteractiveObject> focus() const { return focus_.lock(); }
  void setFocus(const std::shared_ptr<InteractiveObject>& object);

  // The pointer in stage coordinates, as the input router last saw it; moves a
  // dragged sprite.
  const geom::Point& pointer() const { return pointer_; }
  void setPointer(const geom::Point& stagePoint);

  // One timeline step of every clip on the stage, then the frame scripts of the
  // frames they entered, both in display order (parents before children).
  void advanceTimelines();

 protected:
  Stage* asStage() override { return this; }
  const Stage* asStage() const override { return this; }

 private:
  friend class DisplayObjectContainer;
  friend class Sprite;

  struct Drag {
    std::weak_ptr<Sprite> sprite;
    geom::Point offset;
    std::optional<geom::Rectangle> bounds;
  };

  void beginDrag(std::shared_ptr<Sprite> sprite, const geom::Point& offset,
                 std::optional<geom::Rectangle> bounds);
  void endDrag(const Sprite* sprite);
  void moveDragged();
  // The object leaves the stage: it can keep neither the focus nor a drag.
  void forget(const DisplayObject& object);
  // The stage's timeline clips in display order, kept until the tree's shape changes.
  using TimelineClips = std::vector<std::shared_ptr<MovieClip>>;
  std::shared_ptr<const TimelineClips> timelineClips();
  void forgetTimelineClips() { timelineClips_.reset(); }

  int contentWidth_;
  int contentHeight_;
  int windowWidth_;
  int windowHeight_;
  int fullScreenWidth_;
  int fullScreenHeight_;
  std::string scaleMode_ = SHOW_ALL;
  std::string align_;
  double frameRate_ = 24;
  std::function<void(double)> frameRateHandler_;
  std::weak_ptr<InteractiveObject> focus_;
  geom::Point pointer_;
  std::optional<Drag> drag_;
  std::shared_ptr<const TimelineClips> timelineClips_;
};

}  // namespace runtime::display

/*
 * Fits the authored content into a window through one matrix and keeps the state the whole display
 * tree shares: the focus, a single drag and the list of timeline clips. Scale mode, alignment and
 * window size all feed stageToWindow(), and their setters call touch() only when the value really
 * changes. Pointer moves and new drags both end in moveDragged(), which places the sprite. The
 * focus and the dragged sprite are held weakly, so neither is kept alive from here.
 */
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"

namespace runtime::display {

namespace {

// A node counts as within itself, and a null node is within nothing, so forget() can pass the
// result of an expired weak pointer.
bool within(const DisplayObject* node, const DisplayObject& ancestor) {
  for (; node; node = node->parent())
    if (node == &ancestor) return true;
  return false;
}

// Adds each clip before descending into it, which gives the parents-first order that
// advanceTimelines() relies on. The starting node itself is not added.
void collectClips(const DisplayObject& node, std::vector<std::shared_ptr<MovieClip>>& clips) {
  auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
  if (!container) return;
  for (const auto& child : container->children()) {
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) clips.push_back(std::move(clip));
    collectClips(*child, clips);
  }
}

}  // namespace

// Sizes are at least 1, so stageToWindow() never divides by zero. The window and full-screen sizes
// copy the clamped members, which must therefore stay declared first.
Stage::Stage(int contentWidth, int contentHeight)
    : contentWidth_(std::max(1, contentWidth)),
      contentHeight_(std::max(1, contentHeight)),
      windowWidth_(contentWidth_),
      windowHeight_(contentHeight_),
      fullScreenWidth_(contentWidth_),
      fullScreenHeight_(contentHeight_) {
  setName("stage");
}

bool Stage::setScaleMode(std::string_view mode) {
  if (mode != EXACT_FIT && mode != NO_BORDER && mode != SHOW_ALL && mode != NO_SCALE) return false;
  if (scaleMode_ == mode) return true;
  scaleMode_ = mode;
  touch();
  return true;
}

// Reduces the input to one spelling, so "rb" and "BR" both become "BR" and setting the same
// alignment again does not touch the stage.
void Stage::setAlign(std::string_view align) {
  std::string normal;
  // Vertical first, as in "TL".
  for (char c : {'T', 'B', 'L', 'R'})
    if (align.find(c) != std::string_view::npos ||
        align.find(static_cast<char>(c + 'a' - 'A')) != std::string_view::npos)
      normal += c;
  if (normal == align_) return;
  align_ = normal;
  touch();
}

void Stage::setWindowSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == windowWidth_ && height == windowHeight_) return;
  windowWidth_ = width;
  windowHeight_ = height;
  // The new size is stored before the event goes out, so resize listeners already read it.
  touch();
  dispatchEvent(events::Event(events::Event::RESIZE));
}

int Stage::stageWidth() const { return scaleMode_ == NO_SCALE ? windowWidth_ : contentWidth_; }

int Stage::stageHeight() const { return scaleMode_ == NO_SCALE ? windowHeight_ : contentHeight_; }

void Stage::setFullScreenSize(int width, int height) {
  fullScreenWidth_ = std::max(1, width);
  fullScreenHeight_ = std::max(1, height);
}

// For 400x300 content in an 800x900 window, sx is 2 and sy is 3. SHOW_ALL takes 2 and leaves 300
// spare pixels of height, so centred content starts at y 150. NO_BORDER takes 3, the spare width
// is -400, and x starts at -200, cropping both sides equally.
geom::Matrix Stage::stageToWindow() const {
  const double sx = static_cast<double>(windowWidth_) / contentWidth_;
  const double sy = static_cast<double>(windowHeight_) / contentHeight_;
  if (scaleMode_ == EXACT_FIT) return {sx, 0, 0, sy, 0, 0};
  double s = 1;
  if (scaleMode_ == SHOW_ALL) s = std::min(sx, sy);
  if (scaleMode_ == NO_BORDER) s = std::max(sx, sy);
  auto offset = [&](double window, double content, char start, char end) {
    const double spare = window - content * s;
    if (align_.find(start) != std::string::npos) return 0.0;
    if (align_.find(end) != std::string::npos) return spare;
    return spare / 2;
  };
  return {s,
          0,
          0,
          s,
          offset(windowWidth_, contentWidth_, 'L', 'R'),
          offset(windowHeight_, contentHeight_, 'T', 'B')};
}

geom::Point Stage::windowToStage(const geom::Point& window) const {
  return stageToWindow().inverted().transformPoint(window);
}

// The inverse matrix holds stage units per window pixel. At a stage scale of 2 it is 0.5, so 3
// pixels per unit gives the object a scale of 1.5. The values are in stage units and suit an
// object whose parent shares the stage's coordinates.
void Stage::placeOnScreen(DisplayObject& object, double x, double y, double pixelsPerUnit) const {
  const geom::Matrix toStage = stageToWindow().inverted();
  const geom::Point at = toStage.transformPoint({x, y});
  object.setX(at.x);
  object.setY(at.y);
  object.setScaleX(toStage.a * pixelsPerUnit);
  object.setScaleY(toStage.d * pixelsPerUnit);
}

void Stage::setFrameRate(double framesPerSecond) {
  if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0) return;
  frameRate_ = std::clamp(framesPerSecond, 0.01, 1000.0);
  if (frameRateHandler_) frameRateHandler_(frameRate_);
}

// Installing a handler does not call it; it first hears of a rate at the next accepted
// setFrameRate().
void Stage::setFrameRateHandler(std::function<void(double)> handler) {
  frameRateHandler_ = std::move(handler);
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& object) { focus_ = object; }

void Stage::setPointer(const geom::Point& stagePoint) {
  pointer_ = stagePoint;
  moveDragged();
}

// Replaces any drag in progress and moves the sprite at once to the last known pointer position.
void Stage::beginDrag(std::shared_ptr<Sprite> sprite, const geom::Point& offset,
                      std::optional<geom::Rectangle> bounds) {
  drag_ = Drag{sprite, offset, bounds};
  moveDragged();
}

// A sprite that is not the one being dragged cannot end another's drag.
void Stage::endDrag(const Sprite* sprite) {
  if (drag_ && drag_->sprite.lock().get() == sprite) drag_.reset();
}

void Stage::moveDragged() {
  if (!drag_) return;
  auto sprite = drag_->sprite.lock();
  if (!sprite || sprite->stage() != this) {
    drag_.reset();
    return;
  }
  geom::Point at = sprite->parent()->globalToLocal(pointer_);
  at.offset(drag_->offset.x, drag_->offset.y);
  // std::clamp needs its limits in order, so a rectangle with left 100 and right 60 still limits x
  // to 60..100.
  if (const auto& b = drag_->bounds) {
    at.x = std::clamp(at.x, std::min(b->left(), b->right()), std::max(b->left(), b->right()));
    at.y = std::clamp(at.y, std::min(b->top(), b->bottom()), std::max(b->top(), b->bottom()));
  }
  sprite->setX(at.x);
  sprite->setY(at.y);
}

void Stage::forget(const DisplayObject& object) {
  if (within(focus_.lock().get(), object)) focus_.reset();
  if (drag_ && within(drag_->sprite.lock().get(), object)) drag_.reset();
}

// A change of the tree drops only the stage's reference; a pass that holds the old list keeps it
// and its clips alive.
std::shared_ptr<const Stage::TimelineClips> Stage::timelineClips() {
  if (!timelineClips_) {
    auto clips = std::make_shared<TimelineClips>();
    collectClips(*this, *clips);
    timelineClips_ = std::move(clips);
  }
  return timelineClips_;
}

// Each pass holds its own list: a step that changes the tree makes the next pass collect anew,
// while this one goes on over the clips it started with.
void Stage::advanceTimelines() {
  const auto stepped = timelineClips();
  // A clip taken off the stage by an earlier clip's step is still in the list, so the stage is
  // checked again before each step.
  for (const auto& clip : *stepped)
    if (clip->stage() == this) clip->advanceFrame();
  // The step may have placed new clips, whose first frame's script runs in this tick as well.
  const auto entered = timelineClips();
  for (const auto& clip : *entered)
    if (clip->stage() == this) clip->runPendingScript();
}

}  // namespace runtime::display

/*
 * Plays a list of pictures through one bitmap, picking the frame from the time since play()
 * instead of counting frame events. play() records the start time and frame, each frame event runs
 * tick(), and stop() freezes the clip.
 */
#include "kit/promotion/AtlasClip.h"

#include <cmath>
#include <stdexcept>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/FrameLoop.h"

namespace kit::promotion {

using runtime::display::TextureAtlas;

namespace {

double nowMs() {
  return runtime::system::FrameLoop::hasCurrent()
             ? runtime::system::FrameLoop::current().clock().nowMs()
             : 0;
}

}  // namespace

AtlasClip::AtlasClip(const std::vector<TextureAtlas::Texture>& frames, double fps) : fps_(fps) {
  if (frames.empty()) throw std::invalid_argument("an atlas clip needs frames");
  // Negating the comparison rejects NaN as well.
  if (!(fps > 0)) throw std::invalid_argument("an atlas clip needs a frame rate above 0");
  for (const auto& frame : frames) frames_.push_back(frame.pixels());
  bitmap_ = std::make_shared<runtime::display::Bitmap>(frames_.front(), true);
  addChild(bitmap_);
  addEventListener(
      runtime::events::Event::ENTER_FRAME,
      runtime::events::Listener::bind(lifetime_, [this](runtime::events::Event&) { tick(); }));
}

AtlasClip::~AtlasClip() = default;

void AtlasClip::play() {
  if (playing_) return;
  playing_ = true;
  startedMs_ = nowMs();
  startFrame_ = current_;
}

void AtlasClip::stop() {
  // Catches up with the clock before freezing.
  tick();
  playing_ = false;
}

void AtlasClip::tick() {
  if (!playing_) return;
  // At 12 fps, 250 ms after starting on frame 5 of 6, steps is 3 and (5 + 3) % 6 shows frame 2.
  const auto steps = static_cast<long long>(std::floor((nowMs() - startedMs_) * fps_ / 1000));
  showFrame(static_cast<int>((startFrame_ + steps) % numFrames()));
}

void AtlasClip::showFrame(int frame) {
  if (frame == current_) return;
  current_ = frame;
  bitmap_->setBitmapData(frames_[frame]);
}

}  // namespace kit::promotion

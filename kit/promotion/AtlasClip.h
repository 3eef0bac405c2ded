#pragma once

#include <memory>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/events/Lifetime.h"

namespace runtime::display {
class Bitmap;
class BitmapData;
}  // namespace runtime::display

namespace kit::promotion {

// An animated clip of atlas regions at a frame rate of its own, driven by the frame loop's
// clock: it steps on every frame event by the time that has passed, looping.
class AtlasClip : public runtime::display::Sprite {
 public:
  // std::invalid_argument without frames or with a rate not above 0.
  AtlasClip(const std::vector<runtime::display::TextureAtlas::Texture>& frames, double fps);
  ~AtlasClip() override;

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // From 0.
  int currentFrame() const { return current_; }
  int numFrames() const { return static_cast<int>(frames_.size()); }
  double fps() const { return fps_; }

 private:
  void tick();
  void showFrame(int frame);

  std::vector<std::shared_ptr<runtime::display::BitmapData>> frames_;
  double fps_;
  std::shared_ptr<runtime::display::Bitmap> bitmap_;
  bool playing_ = false;
  int current_ = 0;
  double startedMs_ = 0;
  int startFrame_ = 0;
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::promotion

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/ClipSymbol.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SymbolSource.h"

namespace runtime::display {

// A sprite with a timeline. An instance placed by a span stays the same object
// while the playhead stays inside the span and is created afresh when the span
// is entered from outside; keys tween it linearly until code changes its
// placement, after which the code's values stand. A playing clip advances one
// frame per tick (advanceFrame) and loops; its frame script runs in the tick's
// script pass. gotoAndStop and gotoAndPlay build the target frame and run its
// script at once. Frames are numbered from 1; numbers out of range are clamped,
// unknown labels throw std::invalid_argument. A throwing script is reported to
// the uncaught-error sink.
class MovieClip : public Sprite {
 public:
  using FrameScript = std::function<void()>;

  // While a scope lives, the next MovieClip constructed on this thread takes its
  // timeline: this is how a registered subclass gets its symbol's timeline, with
  // frame 1 built before the subclass constructor runs.
  class TimelineScope {
   public:
    TimelineScope(std::shared_ptr<const ClipSymbol> symbol, std::shared_ptr<SymbolSource> source);
    ~TimelineScope();
    TimelineScope(const TimelineScope&) = delete;
    TimelineScope& operator=(const TimelineScope&) = delete;

   private:
    friend class MovieClip;
    std::shared_ptr<const ClipSymbol> symbol_;
    std::shared_ptr<SymbolSource> source_;
    TimelineScope* previous_;
    bool taken_ = false;
  };

  // One empty frame, or the timeline of a live TimelineScope.
  MovieClip();
  MovieClip(std::shared_ptr<const ClipSymbol> symbol, std::shared_ptr<SymbolSource> source);

  int currentFrame() const { return currentFrame_; }
  int totalFrames() const;
  bool isPlaying() const { return playing_; }
  // The label of the current frame or of the latest labelled frame before it.
  std::string currentLabel() const;
  // The label of the current frame only.
  std::string currentFrameLabel() const;
  const ClipSymbol* symbol() const { return symbol_.get(); }
  // What makes the instances the timeline places (the clip's loaded library), if any.
  const std::shared_ptr<SymbolSource>& symbolSource() const { return source_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  // Stop on the next or the previous frame; no wrap at either end.
  void nextFrame();
  void prevFrame();

  // The script of a frame (numbered from 1); an empty one removes it. Throws
  // std::out_of_range for a frame the clip does not have.
  void addFrameScript(int frame, FrameScript script);

  // One tick of the timeline: a playing clip enters its next frame (the first
  // after the last) and its script becomes due. A clip whose current frame's
  // script is still due (a new clip's first frame) stays for this tick.
  void advanceFrame();

 private:
  friend class Stage;

  struct LayerState {
    int span = -1;
    std::shared_ptr<DisplayObject> instance;
    ClipSymbol::Placement applied;
    // Code changed the instance's placement: the timeline no longer moves it.
    bool released = false;
  };

  void initTimeline(std::shared_ptr<const ClipSymbol> symbol, std::shared_ptr<SymbolSource> source);
  int frameOf(std::string_view label) const;
  void jump(int frame, bool play);
  void buildFrame(int frame);
  void place(std::size_t layer, const ClipSymbol::Span& span);
  void runPendingScript();
  void runScript();

  std::shared_ptr<const ClipSymbol> symbol_;
  std::shared_ptr<SymbolSource> source_;
  std::vector<LayerState> layers_;
  std::map<int, FrameScript> scripts_;
  int currentFrame_ = 1;
  bool playing_ = true;
  bool scriptPending_ = true;
};

}  // namespace runtime::display

/*
 * Plays a symbol's timeline by keeping, for each layer, the instance that belongs to the current
 * frame. jump and advanceFrame both go through buildFrame, which swaps or moves the instances, and
 * then mark the frame's script as pending. A jump runs that script at once, while advanceFrame
 * leaves it to a later runPendingScript call, without which the clip does not advance again.
 * Scripts and child events can call back into the clip, so state is updated before control is
 * handed to them.
 */
#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::display {

namespace {

thread_local MovieClip::TimelineScope* currentScope = nullptr;

// Frame scripts that jump to frames whose scripts jump again would recurse
// without end; past this depth the jump is made but its script is skipped.
constexpr int MAX_SCRIPT_DEPTH = 32;
// Counts the scripts running inside one another across all clips, not per clip.
int scriptDepth = 0;

ClipSymbol::Placement placementOf(const DisplayObject& object) {
  return {object.x(),      object.y(),        object.scaleX(),
          object.scaleY(), object.rotation(), object.alpha()};
}

void applyPlacement(DisplayObject& object, const ClipSymbol::Placement& p) {
  object.setX(p.x);
  object.setY(p.y);
  object.setScaleX(p.scaleX);
  object.setScaleY(p.scaleY);
  object.setRotation(p.rotation);
  object.setAlpha(p.alpha);
}

}  // namespace

MovieClip::TimelineScope::TimelineScope(std::shared_ptr<const ClipSymbol> symbol,
                                        std::shared_ptr<SymbolSource> source)
    : symbol_(std::move(symbol)), source_(std::move(source)), previous_(currentScope) {
  // Scopes form a stack linked through previous_, so they must end in the reverse order of their
  // creation.
  currentScope = this;
}

MovieClip::TimelineScope::~TimelineScope() { currentScope = previous_; }

MovieClip::MovieClip() {
  if (currentScope && !currentScope->taken_) {
    // Marked before the timeline is built, because building frame 1 may construct further clips,
    // which would otherwise take the same symbol.
    currentScope->taken_ = true;
    initTimeline(currentScope->symbol_, currentScope->source_);
  }
}

MovieClip::MovieClip(std::shared_ptr<const ClipSymbol> symbol,
                     std::shared_ptr<SymbolSource> source) {
  initTimeline(std::move(symbol), std::move(source));
}

void MovieClip::initTimeline(std::shared_ptr<const ClipSymbol> symbol,
                             std::shared_ptr<SymbolSource> source) {
  symbol_ = std::move(symbol);
  source_ = std::move(source);
  if (!symbol_) return;
  // buildFrame indexes layers_ by symbol layer, so the states must exist before the first frame is
  // built.
  layers_.resize(symbol_->layers.size());
  buildFrame(1);
}

// At least 1 even for an empty symbol, which keeps the range in jump's clamp valid.
int MovieClip::totalFrames() const { return symbol_ ? std::max(1, symbol_->frameCount) : 1; }

std::string MovieClip::currentLabel() const {
  if (!symbol_) return {};
  const std::string* best = nullptr;
  int bestFrame = 0;
  for (const auto& [label, frame] : symbol_->labels) {
    // Picks the latest label at or before the current frame: with labels on frames 1 and 10, frame
    // 12 gives the second and frame 5 the first.
    if (frame <= currentFrame_ && frame > bestFrame) {
      best = &label;
      bestFrame = frame;
    }
  }
  return best ? *best : std::string();
}

std::string MovieClip::currentFrameLabel() const {
  if (symbol_)
    for (const auto& [label, frame] : symbol_->labels)
      if (frame == currentFrame_) return label;
  return {};
}

// An unknown label throws before jump is entered, so the clip's frame and playing state stay as
// they were.
int MovieClip::frameOf(std::string_view label) const {
  if (symbol_) {
    auto it = symbol_->labels.find(std::string(label));
    if (it != symbol_->labels.end()) return it->second;
  }
  throw std::invalid_argument("no frame labelled '" + std::string(label) + "' in " + name());
}

void MovieClip::gotoAndStop(int frame) { jump(frame, false); }
void MovieClip::gotoAndStop(std::string_view label) { jump(frameOf(label), false); }
void MovieClip::gotoAndPlay(int frame) { jump(frame, true); }
void MovieClip::gotoAndPlay(std::string_view label) { jump(frameOf(label), true); }
void MovieClip::nextFrame() { jump(currentFrame_ + 1, false); }
void MovieClip::prevFrame() { jump(currentFrame_ - 1, false); }

// The playing state changes even when the frame does not. nextFrame on the last of 10 frames asks
// for 11, is clamped to 10 and merely stops the clip, with no rebuild and no second run of the
// script.
void MovieClip::jump(int frame, bool play) {
  playing_ = play;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == currentFrame_) return;
  buildFrame(frame);
  scriptPending_ = true;
  runPendingScript();
}

// Adding a script does not run it; it waits until runPendingScript finds its frame pending. An
// empty script removes the one set before.
void MovieClip::addFrameScript(int frame, FrameScript script) {
  if (frame < 1 || frame > totalFrames())
    throw std::out_of_range("addFrameScript: " + name() + " has no frame " + std::to_string(frame));
  if (script)
    scripts_[frame] = std::move(script);
  else
    scripts_.erase(frame);
}

void MovieClip::advanceFrame() {
  // A frame whose script has not run yet (a new clip's first) is shown for this
  // tick first.
  if (scriptPending_ || !playing_ || totalFrames() <= 1) return;
  // Past the last frame the clip starts again at frame 1.
  buildFrame(currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1);
  scriptPending_ = true;
}

void MovieClip::runPendingScript() {
  if (!scriptPending_) return;
  // Cleared before the script runs, so that a nested call does not run the same script again; a
  // jump inside the script sets the flag anew for its own frame.
  scriptPending_ = false;
  runScript();
}

void MovieClip::runScript() {
  auto it = scripts_.find(currentFrame_);
  if (it == scripts_.end()) return;
  // A copy: the script may replace or remove itself.
  FrameScript script = it->second;
  if (scriptDepth >= MAX_SCRIPT_DEPTH) {
    events::UncaughtErrorSink::report("frame scripts of " + name() + " jump too deeply; frame " +
                                      std::to_string(currentFrame_) + " skipped");
    return;
  }
  // The script may drop the last reference to this clip, so one is held until it has finished.
  auto keep = weak_from_this().lock();
  ++scriptDepth;
  try {
    script();
  } catch (...) {
    // The error is reported and goes no further, so the depth count below is still reduced.
    events::UncaughtErrorSink::reportCurrentException();
  }
  --scriptDepth;
}

// Brings each layer to the given frame. A layer still in the same span keeps its instance and only
// moves it; a layer entering another span drops the old instance and places a new one. An index of
// -1 stands for no span.
void MovieClip::buildFrame(int frame) {
  currentFrame_ = frame;
  if (!symbol_) return;
  // The listeners of the children's events may drop this clip or its symbol.
  auto keep = weak_from_this().lock();
  auto keepSymbol = symbol_;
  for (std::size_t i = 0; i < layers_.size() && i < keepSymbol->layers.size(); ++i) {
    const auto& spans = keepSymbol->layers[i].spans;
    auto it = std::find_if(spans.begin(), spans.end(),
                           [frame](const auto& span) { return span.covers(frame); });
    const int spanIndex = it == spans.end() ? -1 : static_cast<int>(it - spans.begin());
    LayerState& state = layers_[i];
    if (state.span == spanIndex) {
      if (spanIndex < 0 || !state.instance || state.released || it->keys.empty()) continue;
      // A placement that differs from the one last applied means other code has moved the
      // instance. If x was set to 10 and is now 50, the timeline leaves the instance alone for the
      // rest of the span.
      if (placementOf(*state.instance) != state.applied) {
        state.released = true;
        continue;
      }
      applyPlacement(*state.instance, it->placementAt(frame));
      // Read back from the object, so that a value its setters store differently is not taken for
      // an outside change on the next frame.
      state.applied = placementOf(*state.instance);
      continue;
    }
    // The layer is emptied and given its new span before removeChild, whose listeners may call
    // back into this clip. An instance that has since moved to another parent is left there.
    auto old = std::move(state.instance);
    state = {};
    state.span = spanIndex;
    if (old && old->parent() == this) removeChild(old.get());
    if (spanIndex >= 0) place(i, *it);
  }
  // Masks need a second pass because a mask layer may come after the layer it masks. When the mask
  // layer holds no instance, null is passed on.
  for (std::size_t i = 0; i < layers_.size() && i < keepSymbol->layers.size(); ++i) {
    const auto& maskLayer = keepSymbol->layers[i].maskLayer;
    if (!maskLayer || *maskLayer >= layers_.size() || !layers_[i].instance) continue;
    layers_[i].instance->setMask(layers_[*maskLayer].instance);
  }
}

void MovieClip::place(std::size_t layer, const ClipSymbol::Span& span) {
  std::shared_ptr<DisplayObject> instance = source_ ? source_->createSymbol(span.symbol) : nullptr;
  // The layer already carries the new span index, so a missing symbol is reported once on entering
  // the span and not on each frame.
  if (!instance) {
    events::UncaughtErrorSink::report("clip " + name() + ": no symbol '" + span.symbol + "'");
    return;
  }
  if (!span.instanceName.empty()) instance->setName(span.instanceName);
  applyPlacement(*instance, span.placementAt(currentFrame_));
  LayerState& state = layers_[layer];
  state.instance = instance;
  state.applied = placementOf(*instance);
  // Above the nearest lower layer's instance, else below the nearest upper one's.
  int index = 0;
  bool found = false;
  // With lower and upper neighbours at child indices 3 and 5, the new instance goes to 4. With no
  // neighbour on the timeline it goes to the bottom, at 0.
  for (std::size_t i = layer; i-- > 0 && !found;) {
    const auto& below = layers_[i].instance;
    if (below && below->parent() == this) {
      index = getChildIndex(below.get()) + 1;
      found = true;
    }
  }
  for (std::size_t i = layer + 1; i < layers_.size() && !found; ++i) {
    const auto& above = layers_[i].instance;
    if (above && above->parent() == this) {
      index = getChildIndex(above.get());
      found = true;
    }
  }
  // Added last, so that listeners see the instance named, placed and recorded in its layer.
  addChildAt(instance, index);
}

}  // namespace runtime::display

/*
 * Runs an entity's timeline together with the clips nested in it, and turns timeline marks and
 * elapsed time into callbacks. A frame script raises an event, the listeners set up in construct()
 * receive it, and the handler settles the playing state before it calls the virtual hook and then
 * the registered callbacks. The playing flag and the remembered visibility tie the play, stop and
 * reset paths together.
 */
#include "game_engine/animation/Animation.h"

#include <functional>

#include "game_engine/animation/AnimationEvent.h"
#include "game_engine/callback/makeCallBack.h"

namespace game_engine::animation {

namespace {

using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;

// Every clip inside the container, each given to the visit; the walk goes into a clip's children
// unless the visit answers false.
void forEachClip(DisplayObjectContainer& container, const std::function<bool(MovieClip&)>& visit) {
  // A copy: a visit may change the children.
  const auto children = container.children();
  for (const auto& child : children) {
    // Only movie clips are visited or entered; a child of another kind ends the walk on its
    // branch.
    auto* clip = dynamic_cast<MovieClip*>(child.get());
    if (clip && visit(*clip)) forEachClip(*clip, visit);
  }
}

void playChildren(DisplayObjectContainer& container, int depth) {
  if (depth == 0) return;
  const auto children = container.children();
  for (const auto& child : children) {
    if (auto* animation = dynamic_cast<Animation*>(child.get())) {
      // A nested Animation starts through its own method, so that it records its own visibility
      // and playing state; the remaining depth does not apply to it.
      animation->playAnimation();
    } else if (auto* clip = dynamic_cast<MovieClip*>(child.get())) {
      clip->play();
      // Depth 1 plays the direct children and then recurses with 0, which returns at once. A
      // negative depth is passed on unchanged and so never reaches 0.
      playChildren(*clip, depth < 0 ? depth : depth - 1);
    }
  }
}

}  // namespace

void Animation::hideAnim(MovieClip& clip) {
  clip.stop();
  clip.setVisible(false);
}

void Animation::showAnim(MovieClip& clip, bool play) {
  clip.setVisible(true);
  if (play) clip.play();
}

void Animation::announceDone(runtime::display::DisplayObject& clip) {
  AnimationEvent event(AnimationEvent::ANIMATION_DONE);
  clip.dispatchEvent(event);
}

void Animation::announceInfo(runtime::display::DisplayObject& clip, const std::string& text) {
  AnimationEvent event(AnimationEvent::ANIMATION_INFO,
                       std::make_shared<AnimationEventParam>(AnimationEventParam::TYPE_INFO, text));
  clip.dispatchEvent(event);
}

void Animation::setDefaults() {
  _stop_at_destroy = DEFAULT_STOP_AT_DESTROY;
  _play_children_after_done = DEFAULT_PLAY_CHILDREN_AFTER_DONE;
}

void Animation::construct() {
  Entity::construct();
  setDefaults();
  cm().addTypes({CB_TYPE_DONE, CB_TYPE_PLAY_TIME, CB_TYPE_INFO});
  stopAnimation();
  // The callbacks kept in this object's own fields would hold it alive forever if they captured a
  // shared pointer; the weak one is locked for each call instead.
  const std::weak_ptr<Animation> weak = std::static_pointer_cast<Animation>(shared_from_this());
  listenWhileVisible(this, AnimationEvent::ANIMATION_DONE, [weak](runtime::events::Event& event) {
    if (auto animation = weak.lock()) animation->onDone(event);
  });
  listenWhileVisible(this, AnimationEvent::ANIMATION_INFO, [weak](runtime::events::Event& event) {
    if (auto animation = weak.lock()) animation->onInfo(event);
  });
  // Made once and kept, because callback lists tell functions apart by identity.
  _start_timed_play = callback::makeCallBack([weak] {
    if (auto animation = weak.lock()) animation->startTimedPlay();
  });
  _timed_play_ended = callback::makeCallBack([weak] {
    if (auto animation = weak.lock()) animation->timedPlayEnded();
  });
  set_aware_after_children_created(false);
  set_recursive_awareness(true);
}

void Animation::destroy() {
  Entity::destroy();
  if (_stop_at_destroy) stopAnimation();
}

Animation::Value Animation::self() {
  return Value(std::static_pointer_cast<Animation>(shared_from_this()));
}

void Animation::playAnimation(int depth) {
  // A second call while playing must stop here: the clip is visible by then, and recording that
  // would lose the fact that it was hidden before.
  if (_playing) return;
  _playing = true;
  // Has to be read before the next line makes the clip visible.
  _prev_inv = !visible();
  setVisible(true);
  play();
  playChildren(*this, depth);
}

void Animation::stopAnimation(bool restoreVisibility) {
  _playing = false;
  stop();
  forEachClip(*this, [](MovieClip& clip) {
    if (auto* animation = dynamic_cast<Animation*>(&clip)) {
      // The nested animation walks its own subtree, hence the false that keeps this walk out of
      // it. It uses the default argument, so it may hide itself again even when the outer call
      // leaves visibility alone.
      animation->stopAnimation();
      return false;
    }
    clip.stop();
    return true;
  });
  if (restoreVisibility && _prev_inv) setVisible(false);
}

void Animation::resetAnimation() {
  _playing = false;
  if (_prev_inv) setVisible(false);
  gotoAndStop(1);
  forEachClip(*this, [](MovieClip& clip) {
    clip.gotoAndStop(1);
    return true;
  });
}

void Animation::playTime(double seconds) {
  // Stored before the callback is added, since startTimedPlay reads it when it runs.
  _play_time = seconds;
  addCB(CB_TYPE_AFTER_CREATE, _start_timed_play);
}

void Animation::startTimedPlay() {
  if (!_timer) _timer = std::make_unique<time::FrameTimer>(*this);
  _timer->clear();
  _timer->delayedCall(_timed_play_ended, _play_time.value_or(0));
  // An animation that is already running keeps its position; only the delay to its end is set
  // anew.
  if (!_playing) playAnimation();
}

void Animation::timedPlayEnded() {
  resetAnimation();
  cm().call(CB_TYPE_PLAY_TIME, {self()});
}

void Animation::onDone(runtime::events::Event&) {
  // With the flag set, only this timeline stops and the nested clips run on. Otherwise they stop
  // too, but this clip stays visible on its last frame, since false is passed for the visibility.
  if (_play_children_after_done) {
    _playing = false;
    stop();
  } else {
    stopAnimation(false);
  }
  animationDone();
  cm().call(CB_TYPE_DONE, {self()});
}

void Animation::onInfo(runtime::events::Event& event) {
  const auto& params = static_cast<AnimationEvent&>(event).params;
  // An event raised without parameters reports an empty text.
  const std::string text = params ? params->info : std::string();
  animationInfo(text);
  cm().call(CB_TYPE_INFO, {self(), text});
}

}  // namespace game_engine::animation

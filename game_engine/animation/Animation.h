#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game_engine/entity/Entity.h"
#include "game_engine/time/FrameTimer.h"

namespace game_engine::animation {

// An entity for an animation drawn on a timeline: it plays and stops itself with its children,
// hides again after playing if it was hidden, plays for a given time, and reports the done and
// info marks its timeline raises (announceDone, announceInfo in its frame scripts). After its
// creation it and the entities inside it stop their per-frame machinery.
class Animation : public entity::Entity {
 public:
  static constexpr bool DEFAULT_STOP_AT_DESTROY = true;
  static constexpr bool DEFAULT_PLAY_CHILDREN_AFTER_DONE = false;
  static constexpr const char* CB_TYPE_DONE = "CB_TYPE_DONE";
  // The value differs from the constant's name, as it always has.
  static constexpr const char* CB_TYPE_PLAY_TIME = "CB_PLAY_TIME";
  static constexpr const char* CB_TYPE_INFO = "CB_TYPE_INFO";

  // Stops and hides the clip.
  static void hideAnim(runtime::display::MovieClip& clip);
  static void showAnim(runtime::display::MovieClip& clip, bool play = false);
  // Raise ANIMATION_DONE, or ANIMATION_INFO with the text, on the clip.
  static void announceDone(runtime::display::DisplayObject& clip);
  static void announceInfo(runtime::display::DisplayObject& clip, const std::string& text);

  // Plays its own timeline and its children's to the depth (-1: no limit, 0: none); an
  // Animation among them plays all of its own.
  void playAnimation(int depth = -1);
  // Stops itself and its children; restoring the visibility hides it again when it was hidden
  // before it started playing.
  void stopAnimation(bool restoreVisibility = true);
  // Stopped on frame 1, every clip inside it too, and hidden again if it was.
  void resetAnimation();
  // Plays once created, for the seconds, then resets and runs the CB_TYPE_PLAY_TIME callbacks.
  void playTime(double seconds);

  bool playing() const { return _playing; }
  bool stop_at_destroy() const { return _stop_at_destroy; }
  void set_stop_at_destroy(bool value) { _stop_at_destroy = value; }
  bool play_children_after_done() const { return _play_children_after_done; }
  void set_play_children_after_done(bool value) { _play_children_after_done = value; }

 protected:
  void construct() override;
  void setDefaults() override;
  void destroy() override;

  virtual void animationDone() {}
  virtual void animationInfo(const std::string&) {}

 private:
  void onDone(runtime::events::Event& event);
  void onInfo(runtime::events::Event& event);
  void startTimedPlay();
  void timedPlayEnded();
  Value self();

  bool _stop_at_destroy = DEFAULT_STOP_AT_DESTROY;
  bool _play_children_after_done = DEFAULT_PLAY_CHILDREN_AFTER_DONE;
  bool _prev_inv = false;
  bool _playing = false;
  std::unique_ptr<time::FrameTimer> _timer;
  std::optional<double> _play_time;
  Value _start_timed_play;
  Value _timed_play_ended;
};

}  // namespace game_engine::animation

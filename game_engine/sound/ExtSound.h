#pragma once

#include <memory>
#include <optional>

#include "runtime/events/Listener.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"

namespace game_engine::sound {

// One sound with its volume, looping, overlapping playback, pause and resume, and a mute that
// remembers the volume. The settings given to one play() hold for that playback only: its end
// or stop() puts the replaced values back.
class ExtSound : public std::enable_shared_from_this<ExtSound> {
 public:
  // Settings for one playback; a volume outside 0 to 1 is ignored.
  struct Settings {
    std::optional<double> volume;
    std::optional<bool> loop;
    std::optional<bool> overlap;
  };

  explicit ExtSound(std::shared_ptr<const runtime::media::Sound> sound);
  ~ExtSound();
  ExtSound(const ExtSound&) = delete;
  ExtSound& operator=(const ExtSound&) = delete;

  const runtime::media::Sound& asset() const { return *sound_; }

  // From the paused position, else from the start; a playing sound without overlap starts over.
  void play(const std::optional<Settings>& settings = std::nullopt);
  void pause();
  void stop();

  double volume() const { return volume_; }
  // 0 to 1; other values are ignored. While muted a value is kept for unmuting.
  void setVolume(double volume);
  bool mute() const { return mute_; }
  void setMute(bool mute);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool overlap() const { return overlap_; }
  void setOverlap(bool overlap) { overlap_ = overlap; }
  bool playing() const { return playing_; }
  bool paused() const { return paused_; }
  // Where the next playback starts, in milliseconds.
  double position() const { return pos_; }

 private:
  void start();
  void ended();
  void unlisten();
  void restoreReplaced();

  std::shared_ptr<const runtime::media::Sound> sound_;
  double pos_ = 0;
  std::shared_ptr<runtime::media::SoundChannel> channel_;
  runtime::events::ListenerRef endListener_;
  bool loop_ = false;
  double volume_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  bool overlap_ = false;
  bool mute_ = false;
  double memVol_ = 1;
  bool playFromLoop_ = false;
  // What the current playback's settings replaced.
  Settings replaced_;
};

}  // namespace game_engine::sound

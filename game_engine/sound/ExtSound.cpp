#include "game_engine/sound/ExtSound.h"

#include <climits>

namespace game_engine::sound {

namespace {

bool validVolume(double volume) { return volume >= 0 && volume <= 1; }

}  // namespace

ExtSound::ExtSound(std::shared_ptr<const runtime::media::Sound> sound) : sound_(std::move(sound)) {}

ExtSound::~ExtSound() {
  unlisten();
  if (channel_ && playing_) channel_->stop();
}

void ExtSound::play(const std::optional<Settings>& settings) {
  if (playing_ && !playFromLoop_) {
    if (!overlap_) {
      stop();
    } else if (channel_) {
      // The earlier playback goes on to its end untracked, so it must not loop for ever.
      unlisten();
      channel_->endLooping();
    }
  }
  if (settings) {
    replaced_ = {};
    if (settings->volume && validVolume(*settings->volume)) {
      // While muted the volume that counts is the one kept for unmuting.
      replaced_.volume = mute_ ? memVol_ : volume_;
      setVolume(*settings->volume);
    }
    if (settings->loop) {
      replaced_.loop = loop_;
      loop_ = *settings->loop;
    }
    if (settings->overlap) {
      replaced_.overlap = overlap_;
      overlap_ = *settings->overlap;
    }
  }
  start();
}

void ExtSound::start() {
  // With overlap the earlier channel plays on, and its end must not reach ended(), which would act
  // on the new channel.
  unlisten();
  // A loop from the start repeats on the audio clock itself, without a gap at each end; one
  // resumed mid-way plays to its end and then loops from the start.
  const int loops = loop_ && pos_ == 0 ? INT_MAX : 1;
  channel_ = sound_->play(pos_, loops, runtime::media::SoundTransform{volume_});
  if (channel_) {
    std::weak_ptr<ExtSound> weak = weak_from_this();
    endListener_ = channel_->addEventListener(runtime::media::SoundChannel::SOUND_COMPLETE,
                                              [weak](runtime::events::Event&) {
                                                if (auto self = weak.lock()) self->ended();
                                              });
  }
  playing_ = true;
  paused_ = false;
}

// A loop resumed at 1500 ms was started for one pass only; pos_ 0 makes start() ask for INT_MAX
// passes this time.
void ExtSound::ended() {
  if (loop_) {
    pos_ = 0;
    playFromLoop_ = true;
    start();
    playFromLoop_ = false;
    return;
  }
  stop();
}

void ExtSound::unlisten() {
  if (channel_ && endListener_) {
    channel_->removeEventListener(runtime::media::SoundChannel::SOUND_COMPLETE, endListener_);
  }
  endListener_.reset();
}

void ExtSound::pause() {
  if (!channel_ || !playing_) return;
  // The replaced settings stay in force during a pause, as only stop() restores them.
  pos_ = channel_->position();
  unlisten();
  channel_->stop();
  paused_ = true;
  playing_ = false;
}

void ExtSound::stop() {
  if (!channel_) return;
  unlisten();
  channel_->stop();
  channel_.reset();
  pos_ = 0;
  playing_ = false;
  paused_ = false;
  restoreReplaced();
}

void ExtSound::restoreReplaced() {
  const Settings replaced = replaced_;
  replaced_ = {};
  // Goes through setVolume() so that muting is respected: a sound at 1, played at 0.5 and then
  // muted, gets 1 into memVol_ here and unmutes at 1.
  if (replaced.volume) setVolume(*replaced.volume);
  if (replaced.loop) loop_ = *replaced.loop;
  if (replaced.overlap) overlap_ = *replaced.overlap;
}

void ExtSound::setVolume(double volume) {
  if (!validVolume(volume)) return;
  if (mute_) {
    if (volume != 0) memVol_ = volume;
    return;
  }
  if (volume == 0) memVol_ = volume_;
  volume_ = volume;
  if (channel_ && playing_) channel_->setSoundTransform(runtime::media::SoundTransform{volume_});
}

void ExtSound::setMute(bool mute) {
  if (mute == mute_) return;
  // The flag changes after setVolume(0) but before setVolume(memVol_), because a muted setVolume()
  // leaves volume_ alone. Muting at 0.7 keeps 0.7 in memVol_ and sets volume_ to 0; unmuting
  // brings 0.7 back.
  if (mute) {
    setVolume(0);
    mute_ = true;
  } else {
    mute_ = false;
    setVolume(memVol_);
  }
}

}  // namespace game_engine::sound

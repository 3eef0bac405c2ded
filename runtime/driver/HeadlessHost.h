#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/system/Clock.h"
#include "runtime/system/Host.h"
#include "runtime/system/Player.h"

namespace runtime::driver {

// A run with no window and no sound device on a manual clock: time passes only when the
// driver (or the autoplay) advances it. Sound is recorded with its clock times, dialogs wait
// for the driver's answer, the browser records what it was asked to open.
class HeadlessHost : public system::Host {
 public:
  HeadlessHost(int stageWidth, int stageHeight);
  ~HeadlessHost() override;

  system::Player& player() override { return player_; }
  // Both stop early, between frames, once the program has asked to exit or a termination
  // signal has arrived.
  void advanceFrames(std::uint64_t frames) override;
  void advanceMs(double ms) override;
  std::optional<int> exitCode() const override;

  const media::RecordingAudioBackend& sound() const { return *sound_; }

 private:
  system::Clock clock_{system::Clock::Kind::MANUAL};
  system::Player player_;
  std::shared_ptr<media::RecordingAudioBackend> sound_;
  system::FrameLoop::ServiceId soundService_ = 0;
  std::optional<int> exitCode_;
};

}  // namespace runtime::driver

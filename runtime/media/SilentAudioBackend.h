#pragma once

#include <string>

#include "runtime/media/AudioBackend.h"

namespace runtime::media {

// Used when no audio device opens, and in headless runs: nothing sounds, while the engine goes
// on keeping positions and completing channels on the clock.
class SilentAudioBackend : public AudioBackend {
 public:
  explicit SilentAudioBackend(std::string reason = "silent by choice");

  // Why the program is silent, for the log.
  const std::string& reason() const { return reason_; }

  std::string name() const override { return "silent"; }
  void start(const Voice&, double) override {}
  void setMix(int, const SoundTransform&, double) override {}
  void stop(int, double) override {}
  void finish(int, double) override {}

 private:
  std::string reason_;
};

}  // namespace runtime::media

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/media/SoundData.h"
#include "runtime/media/SoundTransform.h"

namespace runtime::media {

class SoundChannel;

// A decoded sound, known by its name (the library entry or the file it came from). Every Sound
// made from one library entry shares that entry's SoundData.
class Sound : public events::EventDispatcher {
 public:
  Sound(std::shared_ptr<const SoundData> data, std::string name);

  // Decodes WAV or Ogg Vorbis bytes; throws SoundError naming the sound on anything broken.
  static std::shared_ptr<Sound> fromBytes(std::span<const std::uint8_t> bytes, std::string name);

  const std::string& name() const { return name_; }
  // Milliseconds.
  double length() const { return data_->lengthMs(); }
  const std::shared_ptr<const SoundData>& data() const { return data_; }

  // Plays from `startTime` ms to the end, `loops` times in all (0 and 1 both play once; each
  // repeat starts again at `startTime`), on the current AudioEngine.
  std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                     const SoundTransform& transform = {}) const;

 private:
  std::shared_ptr<const SoundData> data_;
  std::string name_;
};

}  // namespace runtime::media

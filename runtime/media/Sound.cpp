/*
 * Ties decoded, shared sample data to a name, and hands each playback to whichever AudioEngine is
 * current at the time of the call.
 */
#include "runtime/media/Sound.h"

#include <stdexcept>

#include "runtime/media/AudioEngine.h"
#include "runtime/media/SoundDecoder.h"
#include "runtime/media/SoundError.h"

namespace runtime::media {

Sound::Sound(std::shared_ptr<const SoundData> data, std::string name)
    : data_(std::move(data)), name_(std::move(name)) {
  // Reads name_ because the parameter has already been moved from.
  if (!data_) throw std::invalid_argument("sound " + name_ + " without data");
}

std::shared_ptr<Sound> Sound::fromBytes(std::span<const std::uint8_t> bytes, std::string name) {
  try {
    auto data = std::make_shared<const SoundData>(SoundDecoder::decode(bytes));
    // The name is moved only once decoding has succeeded, so the handler below still has it for
    // its message.
    return std::make_shared<Sound>(std::move(data), std::move(name));
  } catch (const SoundError& e) {
    throw SoundError("sound " + name + ": " + e.what());
  }
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops,
                                          const SoundTransform& transform) const {
  return AudioEngine::current()->play(*this, startTime, loops, transform);
}

}  // namespace runtime::media

/*
 * Holds interleaved samples and keeps their count a whole number of frames, from which the length
 * follows.
 */
#include "runtime/media/SoundData.h"

#include <stdexcept>

namespace runtime::media {

SoundData::SoundData(int sampleRate, int channels, std::vector<std::int16_t> samples)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  // Must come before frames(), which divides by the channel count.
  if (sampleRate_ <= 0 || channels_ <= 0) {
    throw std::invalid_argument("sound data needs a positive rate and channel count");
  }
  // Drops a trailing partial frame: 7 stereo samples become 3 frames, 6 samples.
  samples_.resize(frames() * static_cast<std::size_t>(channels_));
}

double SoundData::lengthMs() const {
  return static_cast<double>(frames()) * 1000.0 / static_cast<double>(sampleRate_);
}

}  // namespace runtime::media

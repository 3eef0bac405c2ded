#include "runtime/media/SoundData.h"

#include <stdexcept>

namespace runtime::media {

namespace {

void checkShape(int sampleRate, int channels) {
  if (sampleRate <= 0 || channels <= 0) {
    throw std::invalid_argument("sound data needs a positive rate and channel count");
  }
}

}  // namespace

SoundData::SoundData(int sampleRate, int channels, std::vector<std::int16_t> samples)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  checkShape(sampleRate_, channels_);
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  samples_.resize(frames_ * static_cast<std::size_t>(channels_));
}

SoundData::SoundData(int sampleRate, int channels, std::size_t frames, Decode decode)
    : sampleRate_(sampleRate), channels_(channels), frames_(frames), decode_(std::move(decode)) {
  checkShape(sampleRate_, channels_);
  if (!decode_) throw std::invalid_argument("sound data without a way to decode it");
}

const std::vector<std::int16_t>& SoundData::samples() const {
  if (decode_) {
    samples_ = decode_();
    decode_ = nullptr;
    samples_.resize(frames_ * static_cast<std::size_t>(channels_));
  }
  return samples_;
}

double SoundData::lengthMs() const {
  return static_cast<double>(frames_) * 1000.0 / static_cast<double>(sampleRate_);
}

}  // namespace runtime::media

/*
 * Holds samples given outright, or fetches format and samples through callbacks on first use. Each
 * callback is cleared once it has succeeded, which marks the work as done and lets go of whatever
 * it captured; if it throws, it stays and the next call tries again.
 */
#include "runtime/media/SoundData.h"

#include <stdexcept>
#include <utility>

namespace runtime::media {

namespace {

void checkShape(int sampleRate, int channels) {
  if (sampleRate <= 0 || channels <= 0) {
    throw std::invalid_argument("sound data needs a positive rate and channel count");
  }
}

}  // namespace

SoundData::SoundData(int sampleRate, int channels, std::vector<std::int16_t> samples)
    : format_{sampleRate, channels, 0}, samples_(std::move(samples)) {
  checkShape(sampleRate, channels);
  // A trailing partial frame is dropped: 7 stereo samples make 3 frames and keep 6 samples.
  format_.frames = samples_.size() / static_cast<std::size_t>(channels);
  samples_.resize(format_.frames * static_cast<std::size_t>(channels));
}

SoundData::SoundData(int sampleRate, int channels, std::size_t frames, Decode decode)
    : format_{sampleRate, channels, frames}, decode_(std::move(decode)) {
  checkShape(sampleRate, channels);
  if (!decode_) throw std::invalid_argument("sound data without a way to decode it");
}

SoundData::SoundData(Probe probe, Decode decode)
    : probe_(std::move(probe)), decode_(std::move(decode)) {
  if (!probe_) throw std::invalid_argument("sound data without a way to read its format");
  if (!decode_) throw std::invalid_argument("sound data without a way to decode it");
}

const SoundData::Format& SoundData::format() const {
  if (probe_) {
    const Format probed = probe_();
    // Checked before it is stored, so a bad probe leaves format_ untouched.
    checkShape(probed.sampleRate, probed.channels);
    format_ = probed;
    probe_ = nullptr;
  }
  return format_;
}

const std::vector<std::int16_t>& SoundData::samples() const {
  if (decode_) {
    const std::size_t count = frames() * static_cast<std::size_t>(channels());
    samples_ = decode_();
    decode_ = nullptr;
    // The announced frame count wins over what the decoder gave, so lengthMs() and the samples
    // agree.
    samples_.resize(count);
  }
  return samples_;
}

double SoundData::lengthMs() const {
  return static_cast<double>(frames()) * 1000.0 / static_cast<double>(sampleRate());
}

}  // namespace runtime::media

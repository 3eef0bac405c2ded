#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime::media {

// Decoded sound: interleaved signed 16-bit samples at the source's own rate. Shared read-only
// between every Sound made from one library entry and every voice that plays it.
class SoundData {
 public:
  SoundData(int sampleRate, int channels, std::vector<std::int16_t> samples);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  double lengthMs() const;

 private:
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
};

}  // namespace runtime::media

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace runtime::media {

// Decoded sound: interleaved signed 16-bit samples at the source's own rate. Shared read-only
// between every Sound made from one library entry and every voice that plays it. Its format and
// length are known from the start; the samples may be decoded only when first asked for, so
// that a sound never played costs no decoding.
class SoundData {
 public:
  using Decode = std::function<std::vector<std::int16_t>()>;

  SoundData(int sampleRate, int channels, std::vector<std::int16_t> samples);
  // `decode` runs once, on the first call of samples(); what it gives is cut or padded with
  // silence to `frames`.
  SoundData(int sampleRate, int channels, std::size_t frames, Decode decode);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  const std::vector<std::int16_t>& samples() const;
  bool decoded() const { return !decode_; }
  double lengthMs() const;

 private:
  int sampleRate_;
  int channels_;
  std::size_t frames_;
  mutable Decode decode_;
  mutable std::vector<std::int16_t> samples_;
};

}  // namespace runtime::media

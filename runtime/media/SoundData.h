#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace runtime::media {

// Decoded sound: interleaved signed 16-bit samples at the source's own rate. Shared read-only
// between every Sound made from one library entry and every voice that plays it. Its format and
// length may be read from the source only when first asked for, and its samples decoded only
// when first asked for, so that a sound never played costs neither.
class SoundData {
 public:
  struct Format {
    int sampleRate = 0;
    int channels = 0;
    std::size_t frames = 0;
  };
  using Probe = std::function<Format()>;
  using Decode = std::function<std::vector<std::int16_t>()>;

  SoundData(int sampleRate, int channels, std::vector<std::int16_t> samples);
  // `decode` runs once, on the first call of samples(); what it gives is cut or padded with
  // silence to `frames`.
  SoundData(int sampleRate, int channels, std::size_t frames, Decode decode);
  // `probe` runs once too, when the format or the length is first asked for.
  SoundData(Probe probe, Decode decode);

  int sampleRate() const { return format().sampleRate; }
  int channels() const { return format().channels; }
  std::size_t frames() const { return format().frames; }
  const std::vector<std::int16_t>& samples() const;
  bool decoded() const { return !decode_; }
  double lengthMs() const;

 private:
  const Format& format() const;

  mutable Format format_;
  mutable Probe probe_;
  mutable Decode decode_;
  mutable std::vector<std::int16_t> samples_;
};

}  // namespace runtime::media

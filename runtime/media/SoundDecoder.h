#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/media/SoundData.h"

namespace runtime::media {

// Decodes WAV (PCM 8/16/24/32-bit, 32/64-bit float) and Ogg Vorbis, mono or stereo. Input is
// untrusted: every size is checked and the decoded length is bounded, so a small file cannot
// make the program allocate without limit. Throws SoundError on anything it cannot decode.
class SoundDecoder {
 public:
  static constexpr double DEFAULT_MAX_DURATION_MS = 10 * 60 * 1000;
  static constexpr int MAX_CHANNELS = 2;
  static constexpr int MIN_RATE = 1000;
  static constexpr int MAX_RATE = 384000;

  static SoundData decode(std::span<const std::uint8_t> bytes,
                          double maxDurationMs = DEFAULT_MAX_DURATION_MS);
  // WAV, a copy rather than a decoding, at once, with the same checks. Ogg Vorbis is read when
  // first asked for: its format and length from its headers when first asked for, its samples
  // when first asked for. What decode() refuses then plays as silence (of no length when the
  // headers cannot be read or give a length beyond the limit).
  static std::shared_ptr<const SoundData> open(
      std::shared_ptr<const std::vector<std::uint8_t>> bytes,
      double maxDurationMs = DEFAULT_MAX_DURATION_MS);
};

}  // namespace runtime::media

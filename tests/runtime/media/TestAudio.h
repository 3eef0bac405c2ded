#pragma once

#include <cstdint>
#include <vector>

namespace tests::media {

// A sine tone as float samples, interleaved over `channels`.
std::vector<float> tone(double hz, int rate, int channels, int frames, double amplitude = 0.5);
// A canonical WAV file: PCM 8/16/24/32-bit or float 32-bit (`floatSamples`).
std::vector<std::uint8_t> wavBytes(const std::vector<float>& samples, int rate, int channels,
                                   int bits = 16, bool floatSamples = false);
// An Ogg Vorbis stream of the samples, made with the reference encoder.
std::vector<std::uint8_t> vorbisBytes(const std::vector<float>& samples, int rate, int channels);

}  // namespace tests::media

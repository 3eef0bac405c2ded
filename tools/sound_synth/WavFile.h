#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::sound_synth {

// Writes mono 16-bit PCM WAV, with triangular dither so quiet decays fade smoothly; the dither's
// generator has a fixed seed, so the same score gives the same file.
class WavFile {
 public:
  struct Level {
    double peakDb;
    double rmsDb;
  };

  static Level measure(const std::vector<double>& samples);
  static void write(const std::string& path, const std::vector<double>& samples, int rate);
};

}  // namespace tools::sound_synth

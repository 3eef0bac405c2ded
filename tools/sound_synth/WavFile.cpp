/*
 * Measures sample levels and stores samples, where 1.0 is full scale, as a WAV file written field
 * by field in header order.
 */
#include "tools/sound_synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

namespace tools::sound_synth {
namespace {

// Writes the low `width` bytes, lowest first, as WAV requires whatever the host's byte order.
void put(std::ofstream& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

WavFile::Level WavFile::measure(const std::vector<double>& samples) {
  double peak = 0;
  double sum = 0;
  for (double s : samples) {
    peak = std::max(peak, std::abs(s));
    sum += s * s;
  }
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1)));
  // The floor keeps log10 finite: silent or empty input reads -240 dB.
  return {20 * std::log10(std::max(peak, 1e-12)), 20 * std::log10(std::max(rms, 1e-12))};
}

void WavFile::write(const std::string& path, const std::vector<double>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte preamble: 4 for WAVE, 24 for the format chunk and 8
  // for the data chunk's header make 36.
  put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, static_cast<std::uint32_t>(rate), 4);
  put(out, static_cast<std::uint32_t>(rate * 2), 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, dataBytes, 4);
  std::minstd_rand noise(1);
  std::uniform_real_distribution<double> lsb(-0.5, 0.5);
  for (double s : samples) {
    // Two uniform draws sum to triangular noise within one step either way; clamping comes
    // afterwards because the noise can push a full-scale sample out of range.
    const double dithered = s * 32767.0 + lsb(noise) + lsb(noise);
    const auto v = static_cast<std::int32_t>(std::lround(std::clamp(dithered, -32768.0, 32767.0)));
    put(out, static_cast<std::uint32_t>(v), 2);
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools::sound_synth

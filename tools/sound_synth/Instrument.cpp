/*
 * Renders a struck note by summing decaying sines into a caller's buffer, so overlapping notes mix
 * by addition.
 */
#include "tools/sound_synth/Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sound_synth {
namespace {

// A note is cut where its loudest partial has fallen by 80 dB.
constexpr double RING_DECAYS = 80.0 / 8.686;

}  // namespace

Instrument::Instrument(double attackSeconds, std::vector<Partial> partials, double referenceHz,
                       double decayTilt)
    : attackSeconds_(attackSeconds),
      partials_(std::move(partials)),
      referenceHz_(referenceHz),
      decayTilt_(decayTilt) {}

void Instrument::strike(std::vector<double>& out, int rate, double atSeconds, double hz,
                        double velocity) const {
  // With a tilt of 0.5, a note two octaves above the reference gets (1/4)^0.5 = 0.5, so its
  // partials ring half as long.
  const double scale = std::pow(referenceHz_ / hz, decayTilt_);
  double longest = 0;
  for (const Partial& p : partials_) longest = std::max(longest, p.decaySeconds * scale);
  const auto first = static_cast<std::size_t>(std::lround(atSeconds * rate));
  // The slowest partial sets the length for all of them.
  const auto count = static_cast<std::size_t>((attackSeconds_ + longest * RING_DECAYS) * rate);
  out.resize(std::max(out.size(), first + count), 0.0);
  const auto attack = static_cast<std::size_t>(attackSeconds_ * rate);
  for (const Partial& p : partials_) {
    const double f = hz * p.ratio;
    // A partial at or above half the sample rate would alias to a false lower pitch.
    if (f >= rate / 2.0) continue;
    const double w = 2 * std::numbers::pi * f / rate;
    // Multiplying by this per-sample factor gives the exponential decay without an exp call per
    // sample.
    const double fall = std::exp(-1.0 / (p.decaySeconds * scale * rate));
    double level = velocity * p.amplitude;
    for (std::size_t i = 0; i < count; ++i) {
      double env = level;
      if (i < attack) env *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack);
      out[first + i] += env * std::sin(w * static_cast<double>(i));
      level *= fall;
    }
  }
}

}  // namespace tools::sound_synth

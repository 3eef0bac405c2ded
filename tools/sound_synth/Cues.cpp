#include "tools/sound_synth/Cues.h"

#include <cmath>
#include <numbers>

#include "tools/sound_synth/Instrument.h"
#include "tools/sound_synth/Pitch.h"

namespace tools::sound_synth {
namespace {

// Ends a sound at `seconds`, the last `fadeSeconds` on a raised-cosine fade, so it never stops
// on a step.
void trim(std::vector<double>& samples, int rate, double seconds, double fadeSeconds) {
  samples.resize(static_cast<std::size_t>(seconds * rate), 0.0);
  const auto fade = static_cast<std::size_t>(fadeSeconds * rate);
  for (std::size_t i = 0; i < fade; ++i) {
    samples[samples.size() - fade + i] *= 0.5 + 0.5 * std::cos(std::numbers::pi * i / fade);
  }
}

}  // namespace

std::vector<double> Cues::click(int rate) {
  // Two damped modes of a small wooden block and a low knock, no noise: soft, not sharp.
  const Instrument block(0.0008, {{1.0, 1.0, 0.007}, {1.7, 0.35, 0.004}, {0.3, 0.6, 0.012}});
  std::vector<double> out;
  block.strike(out, rate, 0.0, 1400.0, 1.0);
  trim(out, rate, 0.06, 0.01);
  return out;
}

std::vector<double> Cues::unlockChime(int rate) {
  // A glockenspiel bar: the free bar's inharmonic modes 2.76 and 5.40 over a soft octave.
  const Instrument bell(
      0.002, {{1.0, 1.0, 0.32}, {2.0, 0.12, 0.2}, {2.76, 0.3, 0.12}, {5.40, 0.12, 0.05}});
  std::vector<double> out;
  const char* notes[] = {"C6", "E6", "G6"};
  for (int i = 0; i < 3; ++i) bell.strike(out, rate, 0.12 * i, Pitch::hz(notes[i]), 0.8 + 0.1 * i);
  trim(out, rate, 0.9, 0.12);
  return out;
}

std::vector<double> Cues::hover(int rate) {
  // Softer than the chime: a slower attack and short rings, so it breathes rather than strikes.
  const Instrument twinkle(0.006, {{1.0, 1.0, 0.08}, {2.0, 0.15, 0.05}, {2.76, 0.1, 0.03}});
  std::vector<double> out;
  twinkle.strike(out, rate, 0.0, Pitch::hz("E6"), 0.7);
  twinkle.strike(out, rate, 0.05, Pitch::hz("B6"), 0.6);
  trim(out, rate, 0.18, 0.05);
  return out;
}

}  // namespace tools::sound_synth

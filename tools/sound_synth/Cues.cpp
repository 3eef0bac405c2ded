#include "tools/sound_synth/Cues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// White noise from a fixed seed, so the same source gives the same file.
std::vector<double> noise(std::size_t count) {
  std::vector<double> out(count);
  std::uint32_t state = 0x2545F491u;
  for (double& s : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    s = static_cast<double>(state) / 2147483648.0 - 1.0;
  }
  return out;
}

// A band of noise between two corner frequencies (one-pole high and low passes). With `wrap`
// the filters run round the buffer once before the pass that is kept, so the end flows into the
// beginning and the buffer loops without a click.
std::vector<double> band(std::vector<double> in, int rate, double lowHz, double highHz,
                         bool wrap = false) {
  const double hp = std::exp(-2 * std::numbers::pi * lowHz / rate);
  const double lp = 1 - std::exp(-2 * std::numbers::pi * highHz / rate);
  double previousIn = 0, high = 0, low = 0, low2 = 0;
  for (int pass = wrap ? 0 : 1; pass < 2; ++pass) {
    for (double& s : in) {
      high = hp * (high + s - previousIn);
      previousIn = s;
      low += lp * (high - low);
      low2 += lp * (low - low2);
      if (pass == 1) s = low2;
    }
  }
  return in;
}

// A raised-cosine rise over `rise` then a fall to zero at the end: a breath's shape.
double swell(double t, double length, double rise) {
  if (t < rise) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / rise);
  return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - rise) / (length - rise));
}

// A sine whose pitch glides exponentially from `fromHz` to `toHz` over the sound, under a fast
// attack and an exponential fall.
void glide(std::vector<double>& out, int rate, double atSeconds, double seconds, double fromHz,
           double toHz, double decaySeconds, double level) {
  const auto first = static_cast<std::size_t>(atSeconds * rate);
  const auto count = static_cast<std::size_t>(seconds * rate);
  out.resize(std::max(out.size(), first + count), 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
    phase += 2 * std::numbers::pi * hz / rate;
    const double attack = std::min(1.0, t / 0.004);
    out[first + i] += level * attack * std::exp(-t / decaySeconds) * std::sin(phase);
  }
}

// The bell of the item and done sounds: the unlock chime's bar, rung shorter.
const Instrument& smallBell() {
  static const Instrument bell(0.003, {{1.0, 1.0, 0.16}, {2.0, 0.1, 0.1}, {2.76, 0.22, 0.06}});
  return bell;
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

std::vector<double> Cues::pageTurn(int rate) {
  // Paper: noise in the upper middle, a swell that peaks early, a faint flutter of the sheet.
  const double length = 0.3;
  auto out = band(noise(static_cast<std::size_t>(length * rate)), rate, 900.0, 5000.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] *= swell(t, length, 0.08) * (0.8 + 0.2 * std::sin(2 * std::numbers::pi * 23 * t));
  }
  trim(out, rate, length, 0.03);
  return out;
}

std::vector<double> Cues::lockedTap(int rate) {
  // A big block struck twice, low and muffled: the card will not open yet, said kindly.
  const Instrument knock(0.001, {{1.0, 1.0, 0.03}, {1.5, 0.3, 0.015}, {2.3, 0.12, 0.008}});
  std::vector<double> out;
  knock.strike(out, rate, 0.0, Pitch::hz("D4"), 1.0);
  knock.strike(out, rate, 0.11, Pitch::hz("A3"), 0.9);
  trim(out, rate, 0.26, 0.04);
  return out;
}

std::vector<double> Cues::categoryPick(int rate) {
  std::vector<double> out;
  glide(out, rate, 0.0, 0.14, Pitch::hz("G4"), Pitch::hz("D5"), 0.05, 1.0);
  glide(out, rate, 0.0, 0.14, 2 * Pitch::hz("G4"), 2 * Pitch::hz("D5"), 0.03, 0.2);
  trim(out, rate, 0.14, 0.03);
  return out;
}

std::vector<double> Cues::colourPick(int rate) {
  // A drop: a quick upward glide that rings on at its top, with a soft octave.
  std::vector<double> out;
  glide(out, rate, 0.0, 0.16, Pitch::hz("C5"), Pitch::hz("A6"), 0.05, 1.0);
  glide(out, rate, 0.012, 0.148, Pitch::hz("A6"), Pitch::hz("A6"), 0.04, 0.3);
  trim(out, rate, 0.16, 0.04);
  return out;
}

std::vector<double> Cues::brushLoop(int rate) {
  // Soft bristles: low, airy noise that breathes twice a second, whole periods only, so the
  // loop has no seam.
  const std::size_t count = static_cast<std::size_t>(rate);
  auto out = band(noise(count), rate, 250.0, 2200.0, true);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] *= 0.75 + 0.25 * std::cos(2 * std::numbers::pi * 2 * t);
  }
  return out;
}

std::vector<double> Cues::itemOn(int rate) {
  std::vector<double> out;
  smallBell().strike(out, rate, 0.0, Pitch::hz("G5"), 0.85);
  smallBell().strike(out, rate, 0.09, Pitch::hz("D6"), 1.0);
  trim(out, rate, 0.4, 0.1);
  return out;
}

std::vector<double> Cues::itemOff(int rate) {
  std::vector<double> out;
  smallBell().strike(out, rate, 0.0, Pitch::hz("D6"), 0.8);
  smallBell().strike(out, rate, 0.08, Pitch::hz("G5"), 0.7);
  trim(out, rate, 0.32, 0.1);
  return out;
}

std::vector<double> Cues::done(int rate) {
  std::vector<double> out;
  const char* notes[] = {"C5", "E5", "G5", "C6"};
  for (int i = 0; i < 4; ++i) {
    smallBell().strike(out, rate, 0.08 * i, Pitch::hz(notes[i]), 0.75 + 0.08 * i);
  }
  trim(out, rate, 0.8, 0.15);
  return out;
}

}  // namespace tools::sound_synth

#pragma once

#include <vector>

namespace tools::sound_synth {

// An additive struck instrument: each partial is a sine at a ratio of the note's frequency that
// decays exponentially on its own time, all under one short raised-cosine attack.
class Instrument {
 public:
  struct Partial {
    double ratio;
    double amplitude;
    double decaySeconds;  // time to fall to 1/e at the reference pitch
  };

  // Higher notes ring shorter: decays scale by (referenceHz / hz) ^ decayTilt.
  Instrument(double attackSeconds, std::vector<Partial> partials, double referenceHz = 523.25,
             double decayTilt = 0.0);

  // Adds one note struck at `atSeconds` into `out` (mono, `rate` samples a second), growing
  // `out` as far as the note rings.
  void strike(std::vector<double>& out, int rate, double atSeconds, double hz,
              double velocity) const;

 private:
  double attackSeconds_;
  std::vector<Partial> partials_;
  double referenceHz_;
  double decayTilt_;
};

}  // namespace tools::sound_synth

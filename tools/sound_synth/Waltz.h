#pragma once

#include <vector>

namespace tools::sound_synth {

// The background music: a music-box waltz in C major, 3/4 at 100 beats a minute, that loops
// without a seam: the game's tune of 16 bars, or the engine demo's of 8. It is rendered as one
// period of an endless repetition: what still rings past the last bar is folded back onto the
// first, so the end flows into the beginning.
class Waltz {
 public:
  static constexpr int BEATS_PER_MINUTE = 100;
  static constexpr int BEATS_PER_BAR = 3;

  enum class Tune { GAME, ENGINE_DEMO };

  // Mono samples, a whole number of beats long.
  static std::vector<double> render(int rate, Tune tune = Tune::GAME);
  static int bars(Tune tune = Tune::GAME);
};

}  // namespace tools::sound_synth

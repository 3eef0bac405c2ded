#pragma once

#include <vector>

namespace tools::sound_synth {

// The short interface sounds.
class Cues {
 public:
  // A soft wooden tick for every press, 60 ms.
  static std::vector<double> click(int rate);
  // Three rising bell notes (C6, E6, G6) for a lock that opens, 0.9 s.
  static std::vector<double> unlockChime(int rate);
  // A soft twinkle when the pointer comes onto a button: two quick high bell notes, 0.18 s.
  static std::vector<double> hover(int rate);
};

}  // namespace tools::sound_synth

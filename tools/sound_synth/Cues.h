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
  // A story page turning: a soft rustle of paper that rises and falls, 0.3 s.
  static std::vector<double> pageTurn(int rate);
  // A tap on a locked card: two dull, low wooden knocks, 0.26 s.
  static std::vector<double> lockedTap(int rate);
  // A category picked: a round pop that bends upwards, 0.14 s.
  static std::vector<double> categoryPick(int rate);
  // A colour picked: a bright drop of water, 0.16 s.
  static std::vector<double> colourPick(int rate);
  // Paint going on: a soft brush swish of 1 s that loops without a seam.
  static std::vector<double> brushLoop(int rate);
  // An item put on: two rising bell notes (G5, D6), 0.4 s.
  static std::vector<double> itemOn(int rate);
  // An item taken off: the same two notes falling (D6, G5), softer and shorter, 0.32 s.
  static std::vector<double> itemOff(int rate);
  // Done: a quick rising arpeggio C5 E5 G5 C6 on the bell, 0.8 s.
  static std::vector<double> done(int rate);
};

}  // namespace tools::sound_synth

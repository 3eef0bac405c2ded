#pragma once

#include <string_view>

namespace tools::sound_synth {

// Equal-tempered pitch names with A4 = 440 Hz: "C5", "F#4", "Bb3".
class Pitch {
 public:
  static double hz(std::string_view name);
};

}  // namespace tools::sound_synth

/*
 * Turns a note name into a frequency through its semitone number, throwing std::invalid_argument
 * for names it rejects.
 */
#include "tools/sound_synth/Pitch.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tools::sound_synth {

double Pitch::hz(std::string_view name) {
  static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    throw std::invalid_argument("not a pitch: " + std::string(name));
  }
  int semitone = STEPS[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#') ++semitone, ++at;
  if (name[at] == 'b') --semitone, ++at;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
    throw std::invalid_argument("not a pitch: " + std::string(name));
  }
  // A4 gives 12 * 5 + 9 = 69, hence 440 Hz; Bb3 gives 12 * 4 + 10 = 58, eleven semitones lower.
  const int midi = 12 * (name[at] - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace tools::sound_synth

#include "tools/sound_synth/Waltz.h"

#include <map>
#include <stdexcept>
#include <string>

#include "tools/sound_synth/Instrument.h"
#include "tools/sound_synth/Pitch.h"

namespace tools::sound_synth {
namespace {

struct Note {
  const char* pitch;
  double beats;
};

// One bar: the chord under it and the melody over its three beats.
struct Bar {
  const char* chord;
  std::vector<Note> melody;
};

// Oom-pah-pah: the bass on the first beat, the two upper notes together on the second and third.
struct Chord {
  const char* bass;
  const char* upper[2];
};

const std::map<std::string, Chord> CHORDS = {
    {"C", {"C3", {"E4", "G4"}}},  {"F", {"F3", {"F4", "A4"}}},  {"G", {"G2", {"D4", "G4"}}},
    {"G7", {"G2", {"F4", "B4"}}}, {"Am", {"A2", {"E4", "A4"}}},
};

// The game's tune. The last bar climbs down G-F-D to the E that opens bar 1, over G7 back to C.
const std::vector<Bar> GAME_SCORE = {
    // A: a rising greeting, answered on the dominant
    {"C", {{"E5", 1}, {"G5", 1}, {"C6", 1}}},
    {"C", {{"E6", 2}, {"D6", 1}}},
    {"F", {{"C6", 1}, {"A5", 1}, {"F5", 1}}},
    {"C", {{"G5", 3}}},
    {"G", {{"D5", 1}, {"G5", 1}, {"B5", 1}}},
    {"G7", {{"D6", 2}, {"C6", 1}}},
    {"C", {{"B5", 1}, {"C6", 1}, {"E6", 1}}},
    {"G7", {{"D6", 3}}},
    // B: the same greeting turns to A minor and comes home
    {"C", {{"E5", 1}, {"G5", 1}, {"C6", 1}}},
    {"Am", {{"E6", 1}, {"C6", 1}, {"A5", 1}}},
    {"F", {{"A5", 1}, {"C6", 1}, {"F6", 1}}},
    {"C", {{"E6", 2}, {"C6", 1}}},
    {"F", {{"C6", 1}, {"A5", 1}, {"C6", 1}}},
    {"G7", {{"D6", 2}, {"B5", 1}}},
    {"C", {{"C6", 3}}},
    {"G7", {{"G5", 1}, {"F5", 1}, {"D5", 1}}},
};

// The engine demo's tune: a shorter lullaby, a swaying question and a climbing answer that
// settles on C and falls back to the G that opens bar 1.
const std::vector<Bar> DEMO_SCORE = {
    {"C", {{"G5", 1}, {"E5", 1}, {"G5", 1}}},
    {"F", {{"A5", 1}, {"C6", 1}, {"A5", 1}}},
    {"C", {{"G5", 2}, {"E5", 1}}},
    {"G7", {{"F5", 1}, {"D5", 1}, {"B4", 1}}},
    {"C", {{"C5", 1}, {"E5", 1}, {"G5", 1}}},
    {"Am", {{"A5", 1}, {"C6", 1}, {"E6", 1}}},
    {"G7", {{"D6", 1}, {"B5", 1}, {"G5", 1}}},
    {"C", {{"C6", 3}}},
};

const std::vector<Bar>& scoreOf(Waltz::Tune tune) {
  return tune == Waltz::Tune::ENGINE_DEMO ? DEMO_SCORE : GAME_SCORE;
}

// A comb tine: a shimmer from a slightly detuned twin of the fundamental, a few bright partials
// that die quickly, and shorter rings for higher notes.
const Instrument MUSIC_BOX(0.004,
                           {{1.0, 1.0, 1.1},
                            {1.0016, 0.3, 0.9},
                            {2.0, 0.28, 0.5},
                            {3.0, 0.09, 0.3},
                            {4.07, 0.05, 0.18},
                            {5.95, 0.025, 0.1}},
                           523.25, 0.5);
// The low tines: rounder; the bass rings about a bar, the after-beats are damped short so the
// harmony stays clear under the tune.
const Instrument BASS_TINE(0.006, {{1.0, 1.0, 1.2}, {2.0, 0.3, 0.6}, {3.0, 0.08, 0.3}});
const Instrument CHORD_TINE(0.005, {{1.0, 1.0, 0.45}, {2.0, 0.25, 0.25}, {3.0, 0.06, 0.15}});

constexpr double MELODY_VELOCITY = 0.5;
constexpr double ACCENT = 1.12;  // the first beat of a bar leans a little
constexpr double BASS_VELOCITY = 0.34;
constexpr double UPPER_VELOCITY = 0.14;

}  // namespace

int Waltz::bars(Tune tune) { return static_cast<int>(scoreOf(tune).size()); }

std::vector<double> Waltz::render(int rate, Tune tune) {
  if (rate * 60 % BEATS_PER_MINUTE != 0) {
    throw std::invalid_argument("the rate must give a whole number of samples a beat");
  }
  const int samplesPerBeat = rate * 60 / BEATS_PER_MINUTE;
  const double beatSeconds = 60.0 / BEATS_PER_MINUTE;
  std::vector<double> ringing;
  double beat = 0;
  for (const Bar& bar : scoreOf(tune)) {
    const Chord& chord = CHORDS.at(bar.chord);
    const double barStart = beat;
    BASS_TINE.strike(ringing, rate, barStart * beatSeconds, Pitch::hz(chord.bass), BASS_VELOCITY);
    for (int b = 1; b < BEATS_PER_BAR; ++b) {
      for (const char* upper : chord.upper) {
        CHORD_TINE.strike(ringing, rate, (barStart + b) * beatSeconds, Pitch::hz(upper),
                          UPPER_VELOCITY);
      }
    }
    double inBar = 0;
    for (const Note& note : bar.melody) {
      const double velocity = MELODY_VELOCITY * (inBar == 0 ? ACCENT : 1.0);
      MUSIC_BOX.strike(ringing, rate, (barStart + inBar) * beatSeconds, Pitch::hz(note.pitch),
                       velocity);
      inBar += note.beats;
    }
    if (inBar != BEATS_PER_BAR) throw std::logic_error("a bar of the score is not three beats");
    beat += BEATS_PER_BAR;
  }
  const auto period = static_cast<std::size_t>(beat) * static_cast<std::size_t>(samplesPerBeat);
  std::vector<double> loop(period, 0.0);
  for (std::size_t i = 0; i < ringing.size(); ++i) loop[i % period] += ringing[i];
  return loop;
}

}  // namespace tools::sound_synth

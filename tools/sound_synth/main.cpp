// Synthesises the music and interface sounds of the game and of the engine demo as WAV files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "tools/sound_synth/Cues.h"
#include "tools/sound_synth/Waltz.h"
#include "tools/sound_synth/WavFile.h"

namespace {

using tools::sound_synth::WavFile;

// Waltz::render throws unless a beat is a whole number of samples; at 100 beats a minute this rate
// gives 44100 * 60 / 100 = 26460.
constexpr int RATE = 44100;
constexpr double MUSIC_RMS_DB = -16.0;
constexpr double MUSIC_PEAK_LIMIT_DB = -1.0;
constexpr double CLICK_PEAK_DB = -9.0;
constexpr double CHIME_PEAK_DB = -6.0;
constexpr double HOVER_PEAK_DB = -14.0;
constexpr double CLICK_SECONDS = 0.06;

// Changes the samples in place. The decibels are an amplitude ratio, hence the division by 20: -20
// dB multiplies by 0.1, and 0 dB changes nothing.
void scale(std::vector<double>& samples, double db) {
  const double gain = std::pow(10.0, db / 20.0);
  for (double& s : samples) s *= gain;
}

// The printed level is measured on the samples in memory, not read back from the file, so the
// writer's dither is not in it.
void save(const std::string& folder, const char* name, const std::vector<double>& samples) {
  const std::string path = folder + "/" + name + ".wav";
  WavFile::write(path, samples, RATE);
  const WavFile::Level level = WavFile::measure(samples);
  std::printf("%-28s %9zu samples %7.3f s  peak %6.2f dBFS  RMS %6.2f dBFS\n", path.c_str(),
              samples.size(), static_cast<double>(samples.size()) / RATE, level.peakDb,
              level.rmsDb);
}

// Takes the smaller of two gains, so the peak limit wins over the RMS target. A raw RMS of -20 dB
// with a peak of -4 dB would allow 4 dB and 3 dB: 3 dB is applied, leaving the RMS at -17 dB.
std::vector<double> music(tools::sound_synth::Waltz::Tune tune) {
  auto samples = tools::sound_synth::Waltz::render(RATE, tune);
  const WavFile::Level raw = WavFile::measure(samples);
  // Loud enough to carry at the game's music volume, never clipping.
  scale(samples, std::min(MUSIC_RMS_DB - raw.rmsDb, MUSIC_PEAK_LIMIT_DB - raw.peakDb));
  return samples;
}

// Works on its own copy and applies the gap between the two peaks: from -3 dB to a target of -9 dB
// is a gain of -6 dB.
std::vector<double> atPeak(std::vector<double> samples, double peakDb) {
  scale(samples, peakDb - WavFile::measure(samples).peakDb);
  return samples;
}

// RMS of the loudest stretch of the click's length: how loud a short sound is heard.
double loudestDb(const std::vector<double>& samples) {
  const auto window = static_cast<std::size_t>(CLICK_SECONDS * RATE);
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += samples[i] * samples[i];
    // Drops the square that has just left the window, so the sum covers the latest `window`
    // samples without being added up afresh at each step.
    if (i >= window) sum -= samples[i - window] * samples[i - window];
    loudest = std::max(loudest, sum);
  }
  // A sound shorter than the window is averaged over its own length, not diluted by silence.
  const double n = static_cast<double>(std::min(window, samples.size()));
  // These are squares, so the factor is 10 rather than 20. The floor turns silence into -200 dB
  // instead of minus infinity.
  return 10.0 * std::log10(std::max(loudest / n, 1e-20));
}

// Every tap sound as loud as the click, so no tap startles and none is lost under the music.
std::vector<double> likeClick(std::vector<double> samples) {
  // The reference is the click at its saved level, so changing CLICK_PEAK_DB moves all the sounds
  // matched to it.
  const double click = loudestDb(atPeak(tools::sound_synth::Cues::click(RATE), CLICK_PEAK_DB));
  scale(samples, click - loudestDb(samples));
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s GAME_FOLDER [ENGINE_DEMO_FOLDER]\n", argv[0]);
    return 2;
  }
  try {
    using tools::sound_synth::Cues;
    using Tune = tools::sound_synth::Waltz::Tune;
    const std::string folder = argv[1];
    save(folder, "bgSnd", music(Tune::GAME));
    save(folder, "clk", atPeak(Cues::click(RATE), CLICK_PEAK_DB));
    save(folder, "unlck", atPeak(Cues::unlockChime(RATE), CHIME_PEAK_DB));
    save(folder, "pageTurn", likeClick(Cues::pageTurn(RATE)));
    save(folder, "lockedTap", likeClick(Cues::lockedTap(RATE)));
    save(folder, "categoryPick", likeClick(Cues::categoryPick(RATE)));
    save(folder, "colourPick", likeClick(Cues::colourPick(RATE)));
    // One gain for the whole buffer keeps the loop's ends matched.
    save(folder, "brushLoop", likeClick(Cues::brushLoop(RATE)));
    save(folder, "itemOn", likeClick(Cues::itemOn(RATE)));
    save(folder, "itemOff", likeClick(Cues::itemOff(RATE)));
    save(folder, "done", likeClick(Cues::done(RATE)));
    if (argc == 3) {
      // The engine's own sound names.
      const std::string demo = argv[2];
      save(demo, "Music", music(Tune::ENGINE_DEMO));
      save(demo, "Click", atPeak(Cues::click(RATE), CLICK_PEAK_DB));
      save(demo, "Hover", atPeak(Cues::hover(RATE), HOVER_PEAK_DB));
    }
  } catch (const std::exception& e) {
    // An exception stops the run at the sound that raised it; files already saved stay in the
    // folder.
    std::fprintf(stderr, "sound_synth: %s\n", e.what());
    return 1;
  }
  return 0;
}

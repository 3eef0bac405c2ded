// Synthesises the game's music and interface sounds as WAV files into a folder.
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "tools/sound_synth/Cues.h"
#include "tools/sound_synth/Waltz.h"
#include "tools/sound_synth/WavFile.h"

namespace {

using tools::sound_synth::WavFile;

constexpr int RATE = 44100;
constexpr double MUSIC_RMS_DB = -16.0;
constexpr double MUSIC_PEAK_LIMIT_DB = -1.0;
constexpr double CLICK_PEAK_DB = -9.0;
constexpr double CHIME_PEAK_DB = -6.0;

void scale(std::vector<double>& samples, double db) {
  const double gain = std::pow(10.0, db / 20.0);
  for (double& s : samples) s *= gain;
}

void save(const std::string& folder, const char* name, const std::vector<double>& samples) {
  const std::string path = folder + "/" + name + ".wav";
  WavFile::write(path, samples, RATE);
  const WavFile::Level level = WavFile::measure(samples);
  std::printf("%-28s %9zu samples %7.3f s  peak %6.2f dBFS  RMS %6.2f dBFS\n", path.c_str(),
              samples.size(), static_cast<double>(samples.size()) / RATE, level.peakDb,
              level.rmsDb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::string folder = argv[1];
    auto music = tools::sound_synth::Waltz::render(RATE);
    const WavFile::Level raw = WavFile::measure(music);
    // Loud enough to carry at the game's music volume, never clipping.
    scale(music, std::min(MUSIC_RMS_DB - raw.rmsDb, MUSIC_PEAK_LIMIT_DB - raw.peakDb));
    save(folder, "bgSnd", music);
    auto click = tools::sound_synth::Cues::click(RATE);
    scale(click, CLICK_PEAK_DB - WavFile::measure(click).peakDb);
    save(folder, "clk", click);
    auto chime = tools::sound_synth::Cues::unlockChime(RATE);
    scale(chime, CHIME_PEAK_DB - WavFile::measure(chime).peakDb);
    save(folder, "unlck", chime);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_synth: %s\n", e.what());
    return 1;
  }
  return 0;
}

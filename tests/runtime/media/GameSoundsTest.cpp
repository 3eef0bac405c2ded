/*
 * Decodes the committed game sounds and checks properties the game relies on: the music must loop
 * without an audible jump, and the effects must stay short. The WAV and Ogg copies of each sound
 * go through the same checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/media/SoundDecoder.h"
#include "tests/runtime/system/SourceTree.h"

namespace runtime::media {
namespace {

// The game's synthesised sounds, as committed, in both formats.
SoundData decodeContent(const std::string& file) {
  std::ifstream in(tests::sourceTree() / "content/game/audio" / file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  // Stream buffer iterators copy raw bytes without skipping whitespace, and the empty braces stand
  // for end of file.
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return SoundDecoder::decode(bytes);
}

TEST(GameSoundsTest, MusicLoopsOnAWholeBeatWithoutAStepAtTheSeam) {
  // At 100 beats a minute a beat is 26460 samples, or 0.6 s, so the three-beat bar below is 79380.
  constexpr std::size_t SAMPLES_PER_BEAT = 44100 * 60 / 100;
  for (const char* file : {"bgSnd.wav", "bgSnd.ogg"}) {
    SCOPED_TRACE(file);
    const SoundData music = decodeContent(file);
    EXPECT_EQ(music.sampleRate(), 44100);
    EXPECT_EQ(music.frames() % (3 * SAMPLES_PER_BEAT), 0u);  // whole bars
    EXPECT_GE(music.lengthMs(), 24000);
    EXPECT_LE(music.lengthMs(), 40000);
    const auto& s = music.samples();
    // From the last sample to the first the wave moves no more than between typical neighbours.
    long long steps = 0;
    // Subtracting 16-bit samples happens in int, so even a full-scale swing cannot overflow.
    for (std::size_t i = 1; i < s.size(); ++i) steps += std::abs(s[i] - s[i - 1]);
    const double meanStep = static_cast<double>(steps) / static_cast<double>(s.size() - 1);
    EXPECT_LT(std::abs(s.front() - s.back()), 2 * meanStep);
  }
}

TEST(GameSoundsTest, ClickAndChimeAreShort) {
  for (const char* ext : {".wav", ".ogg"}) {
    EXPECT_LT(decodeContent(std::string("clk") + ext).lengthMs(), 100);
    EXPECT_LT(decodeContent(std::string("unlck") + ext).lengthMs(), 1000);
  }
}

}  // namespace
}  // namespace runtime::media

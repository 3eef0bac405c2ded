#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "runtime/media/SoundDecoder.h"
#include "tests/runtime/system/SourceTree.h"

namespace runtime::media {
namespace {

std::vector<std::uint8_t> contentBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The game's synthesised sounds, as committed, in both formats.
SoundData decodeContent(const std::string& file) {
  return SoundDecoder::decode(contentBytes(tests::sourceTree() / "content/game/audio" / file));
}

// Each Ogg sound the game ships plays, decoded on its first play, exactly what a decoding when
// the package opens gave: its length from the headers is the decoded length.
TEST(GameSoundsTest, EveryOggOpensWithItsDecodedLength) {
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(tests::sourceTree() / "content/game/audio")) {
    if (entry.path().extension() != ".ogg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(contentBytes(entry));
    const SoundData now = SoundDecoder::decode(*bytes);
    const auto later = SoundDecoder::open(bytes);
    EXPECT_EQ(later->frames(), now.frames());
    EXPECT_EQ(later->samples(), now.samples());
    ++checked;
  }
  EXPECT_GT(checked, 0);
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

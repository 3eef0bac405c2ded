/*
 * Feeds audio built in memory through SoundDecoder and checks what comes back. A float tone is
 * encoded as WAV or Ogg Vorbis, sometimes altered at known byte offsets, then either decoded at
 * once with decode or wrapped by open, which puts the reading of Ogg off until first use. Good
 * input is judged by rate, channel count, frame count and sample level; bad input must end in a
 * SoundError whose text holds the expected reason. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "runtime/media/Sound.h"
#include "runtime/media/SoundDecoder.h"
#include "runtime/media/SoundError.h"
#include "tests/runtime/media/TestAudio.h"

namespace runtime::media {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tests::media::tone;
using tests::media::vorbisBytes;
using tests::media::wavBytes;

TEST(SoundDecoderTest, WavEncodingsDecodeWithTheirLengthAndSamples) {
  struct Case {
    int bits;
    bool floatSamples;
    int channels;
    int rate;
  };
  for (const Case c :
       {Case{16, false, 1, 44100}, Case{8, false, 2, 24000}, Case{24, false, 1, 48000},
        Case{32, false, 2, 44100}, Case{32, true, 1, 8000}}) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.floatSamples ? " float" : " pcm"));
    // Three quarters of a second. The rates used divide by 4, so no frame is lost to rounding and
    // the length is exactly 750 ms: 44100 * 3 / 4 = 33075 frames.
    const int frames = c.rate * 3 / 4;
    const auto samples = tone(440, c.rate, c.channels, frames);
    const SoundData data =
        SoundDecoder::decode(wavBytes(samples, c.rate, c.channels, c.bits, c.floatSamples));
    EXPECT_EQ(data.sampleRate(), c.rate);
    EXPECT_EQ(data.channels(), c.channels);
    EXPECT_EQ(data.frames(), static_cast<std::size_t>(frames));
    EXPECT_DOUBLE_EQ(data.lengthMs(), 750.0);
    // One step of an 8-bit sample is 256 on the 16-bit scale, so 300 allows a single step of
    // error. The finer encodings may be off by rounding alone.
    const int tolerance = c.bits == 8 ? 300 : 2;
    // These index the interleaved samples, so in the stereo cases index 1 is the second channel of
    // frame 0. Swapped or dropped channels would show here.
    for (std::size_t i : {std::size_t{1}, std::size_t{7}, samples.size() / 3}) {
      EXPECT_NEAR(data.samples()[i], samples[i] * 32767.0, tolerance) << i;
    }
  }
}

TEST(SoundDecoderTest, WavSkipsUnknownChunksAndKeepsWholeFramesOfATruncatedData) {
  Bytes wav = wavBytes(tone(300, 8000, 2, 800), 8000, 2);
  // A LIST chunk of odd size (padded) between fmt and data.
  const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // The RIFF header takes 12 bytes and the fmt chunk 24, so 36 is where the data chunk began. The
  // size in the RIFF header is left as it was, and decoding must still find all 800 frames.
  wav.insert(wav.begin() + 36, list.begin(), list.end());
  EXPECT_EQ(SoundDecoder::decode(wav).frames(), 800u);
  // A frame is two 16-bit samples, 4 bytes. Of 3200 data bytes 2797 remain, which is 699 whole
  // frames and one byte over. The chunk still declares 3200, so the count has to come from the
  // bytes present.
  wav.resize(wav.size() - 4 * 100 - 3);  // cut 100 frames and part of the next one
  EXPECT_EQ(SoundDecoder::decode(wav).frames(), 699u);
}

TEST(SoundDecoderTest, VorbisDecodesToTheEncodedLength) {
  for (int channels : {1, 2}) {
    // 22067 frames, an odd number, cannot be a whole count of Vorbis blocks, whose sizes are
    // powers of two. The decoder has to trim the last block to the stream's stated end.
    const int frames = 44100 / 2 + 17;
    const auto samples = tone(523.25, 44100, channels, frames);
    const SoundData data = SoundDecoder::decode(vorbisBytes(samples, 44100, channels));
    EXPECT_EQ(data.channels(), channels);
    EXPECT_EQ(data.sampleRate(), 44100);
    EXPECT_EQ(data.frames(), static_cast<std::size_t>(frames));
    // Lossy, but a clean tone keeps its level.
    double sum = 0;
    for (std::int16_t s : data.samples()) sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / static_cast<double>(data.samples().size())) / 32767.0;
    // A sine of amplitude 0.5, the default of tone, has an RMS of 0.5 / sqrt(2), about 0.354.
    // Comparing the level rather than samples leaves room for the lossy coding.
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.02);
  }
}

// Read on first use, headers and samples alike: the same length and the same samples as a
// decoding at once; a stream beyond the bound on the length, or one whose headers cannot be
// read, is silence of no length.
TEST(SoundDecoderTest, VorbisIsReadWhenFirstUsed) {
  const int frames = 44100 / 3 + 5;
  const auto ogg =
      std::make_shared<const Bytes>(vorbisBytes(tone(440, 44100, 2, frames), 44100, 2));
  const auto opened = SoundDecoder::open(ogg);
  // This has to come before the other calls on opened, since asking for the length or the samples
  // may read the stream.
  EXPECT_FALSE(opened->decoded());
  EXPECT_EQ(opened->frames(), static_cast<std::size_t>(frames));
  EXPECT_EQ(opened->channels(), 2);
  EXPECT_DOUBLE_EQ(opened->lengthMs(), frames * 1000.0 / 44100);
  EXPECT_EQ(opened->samples(), SoundDecoder::decode(*ogg).samples());
  EXPECT_TRUE(opened->decoded());
  // The bound is in milliseconds: 14705 frames at 44100 Hz last about 333, well over 100. Neither
  // stream throws, unlike with decode, because the fault shows up after open has returned.
  for (const auto& silent :
       {SoundDecoder::open(ogg, 100),
        SoundDecoder::open(std::make_shared<const Bytes>(Bytes{'O', 'g', 'g', 'S', 1, 2}))}) {
    EXPECT_EQ(silent->frames(), 0u);
    EXPECT_TRUE(silent->samples().empty());
  }
  // WAV is only a copy: there is nothing to put off.
  const auto wav = std::make_shared<const Bytes>(wavBytes(tone(440, 8000, 1, 800), 8000, 1));
  EXPECT_TRUE(SoundDecoder::open(wav)->decoded());
  EXPECT_EQ(SoundDecoder::open(wav)->frames(), 800u);
}

// Overwrites bytes from offset at in its own copy, so the caller's file stays good for the next
// case. The size does not change, and the patch must fit between at and the end.
Bytes withBytes(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> patch) {
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

TEST(SoundDecoderTest, BrokenInputFailsWithAReason) {
  const Bytes wav = wavBytes(tone(440, 8000, 1, 400), 8000, 1);
  const Bytes ogg = vorbisBytes(tone(440, 8000, 1, 4000), 8000, 1);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // Offsets into the canonical WAV header: 12 the fmt tag, 20 the format code, 22 the channels, 24
  // the rate, 32 the block size (2 here, for 16-bit mono), 34 the bits. Cutting at 36 drops the
  // data chunk. The first 58 bytes of the Ogg stream are its first page: 27 bytes of page header,
  // one segment length and the 30-byte identification packet.
  const Case cases[] = {
      {"empty", {}, "neither WAV nor Ogg Vorbis"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "neither"},
      {"riff without chunks", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
       "WAV without format"},
      {"zero channels", withBytes(wav, 22, {0, 0}), "channel count 0"},
      {"three channels", withBytes(wav, 22, {3, 0}), "channel count 3"},
      {"rate zero", withBytes(wav, 24, {0, 0, 0, 0}), "sample rate 0"},
      {"12 bits", withBytes(wav, 34, {12, 0}), "unsupported WAV encoding"},
      {"compressed", withBytes(wav, 20, {2, 0}), "unsupported WAV encoding"},
      {"block size", withBytes(wav, 32, {7, 0}), "inconsistent WAV block size"},
      {"data first", withBytes(wav, 12, {'d', 'a', 't', 'a'}), "WAV data before"},
      {"no data", Bytes(wav.begin(), wav.begin() + 36), "WAV without data"},
      {"ogg garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, "not an Ogg Vorbis"},
      {"ogg headers only", Bytes(ogg.begin(), ogg.begin() + 58), "Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      SoundDecoder::decode(c.bytes);
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "decoded";
    } catch (const SoundError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(SoundDecoderTest, LengthIsBoundedBeforeDecoding) {
  const Bytes wav = wavBytes(tone(440, 8000, 1, 8000), 8000, 1);
  const Bytes ogg = vorbisBytes(tone(440, 8000, 1, 8000), 8000, 1);
  // 8000 frames at 8000 Hz last exactly 1000 ms. The bound is inclusive: 1000 passes and 999 is
  // refused.
  EXPECT_EQ(SoundDecoder::decode(wav, 1000).frames(), 8000u);
  EXPECT_THROW(SoundDecoder::decode(wav, 999), SoundError);
  EXPECT_EQ(SoundDecoder::decode(ogg, 1000).frames(), 8000u);
  EXPECT_THROW(SoundDecoder::decode(ogg, 500), SoundError);
  // A data chunk that claims 4 GiB holds only what the file has.
  EXPECT_EQ(SoundDecoder::decode(withBytes(wav, 40, {0xff, 0xff, 0xff, 0xff})).frames(), 8000u);
}

TEST(SoundDecoderTest, DamagedVorbisNeverCrashes) {
  const Bytes ogg = vorbisBytes(tone(440, 11025, 2, 11025), 11025, 2);
  int decoded = 0;
  for (std::size_t at = 0; at < ogg.size(); at += 7) {
    Bytes bad = ogg;
    bad[at] ^= static_cast<std::uint8_t>(0x5a + at);
    try {
      const SoundData data = SoundDecoder::decode(bad);
      // Damage may change the length, so the test asks just that it stay within twice the original
      // second.
      EXPECT_LE(data.frames(), 11025u * 2);
      ++decoded;
    } catch (const SoundError&) {
    }
  }
  // Prefixes of the stream, starting with the empty one, in steps of a sixteenth. Both a result
  // and a SoundError are accepted.
  for (std::size_t size = 0; size < ogg.size(); size += ogg.size() / 16) {
    try {
      SoundDecoder::decode(std::span(ogg).first(size));
    } catch (const SoundError&) {
    }
  }
  EXPECT_GT(decoded, 0);  // damage to audio packets is concealed, not fatal
}

TEST(SoundDecoderTest, SoundFromBytesNamesTheSoundInItsError) {
  const auto sound = Sound::fromBytes(wavBytes(tone(440, 8000, 1, 2000), 8000, 1), "clk");
  EXPECT_EQ(sound->name(), "clk");
  EXPECT_DOUBLE_EQ(sound->length(), 250.0);
  const Bytes junk = {1, 2, 3};
  try {
    Sound::fromBytes(junk, "audio/broken.ogg");
    ADD_FAILURE() << "decoded";
  } catch (const SoundError& e) {
    // The whole text is compared: the given name is put in front of the decoder's own reason.
    EXPECT_EQ(std::string(e.what()), "sound audio/broken.ogg: neither WAV nor Ogg Vorbis");
  }
}

}  // namespace
}  // namespace runtime::media

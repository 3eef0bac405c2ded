/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit SoundData, choosing by the leading
 * signature. WAV is walked chunk by chunk and converted sample by sample; Ogg Vorbis goes through
 * vorbisfile, which reads from memory by way of MemoryReader. decode() does everything at once and
 * throws SoundError on failure. open() does the same for anything that is not Ogg, but wraps Ogg
 * in two callbacks that SoundData runs on demand, and these turn a SoundError into an empty
 * result.
 */
#include "runtime/media/SoundDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "runtime/media/SoundError.h"

namespace runtime::media {
namespace {

constexpr std::uint16_t WAVE_PCM = 1;
constexpr std::uint16_t WAVE_FLOAT = 3;
constexpr std::uint16_t WAVE_EXTENSIBLE = 0xFFFE;
constexpr int BIG_ENDIAN_HOST = std::endian::native == std::endian::big ? 1 : 0;
// The rate of a stream whose headers cannot be read: it has no samples, so any rate will do.
constexpr int UNREADABLE_RATE = 44100;

// Goes from the highest byte down, so 44 AC 00 00 (hex) gives 0xAC44 = 44100. The caller must have
// checked that `width` bytes, at most 4, lie at `at`.
std::uint32_t readLe(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

void checkFormat(int rate, int channels) {
  if (channels < 1 || channels > SoundDecoder::MAX_CHANNELS) {
    throw SoundError("unsupported channel count " + std::to_string(channels));
  }
  if (rate < SoundDecoder::MIN_RATE || rate > SoundDecoder::MAX_RATE) {
    throw SoundError("unsupported sample rate " + std::to_string(rate));
  }
}

// The fraction is cut off, and a negative limit allows no frames: 1500 ms at 22050 Hz allows
// 33075.
std::size_t maxFrames(int rate, double maxDurationMs) {
  return static_cast<std::size_t>(std::max(0.0, maxDurationMs) * rate / 1000.0);
}

// Both ends scale by 32767, so -1.0 gives -32767 and 0.5 gives 16384. Callers replace NaN first,
// since the clamp would let it through.
std::int16_t fromFloat(double v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  int blockAlign = 0;
};

// What it returns has a known encoding and a block size equal to channels * bits / 8 (6 for 24-bit
// stereo), so decodeWav() can divide by it and step through samples without further checks.
WavFormat readWavFormat(std::span<const std::uint8_t> chunk) {
  if (chunk.size() < 16) throw SoundError("WAV format chunk too short");
  WavFormat f;
  f.tag = static_cast<std::uint16_t>(readLe(chunk, 0, 2));
  f.channels = static_cast<int>(readLe(chunk, 2, 2));
  // Capped so that a rate above the int range does not turn negative in the cast.
  f.rate = static_cast<int>(std::min<std::uint32_t>(readLe(chunk, 4, 4), 0x7fffffff));
  f.blockAlign = static_cast<int>(readLe(chunk, 12, 2));
  f.bits = static_cast<int>(readLe(chunk, 14, 2));
  if (f.tag == WAVE_EXTENSIBLE) {
    // The sub-format GUID starts with the plain format tag.
    if (chunk.size() < 26) throw SoundError("WAV extensible format chunk too short");
    f.tag = static_cast<std::uint16_t>(readLe(chunk, 24, 2));
  }
  const bool pcm =
      f.tag == WAVE_PCM && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.tag == WAVE_FLOAT && (f.bits == 32 || f.bits == 64);
  if (!pcm && !flt) {
    throw SoundError("unsupported WAV encoding (format " + std::to_string(f.tag) + ", " +
                     std::to_string(f.bits) + " bits)");
  }
  checkFormat(f.rate, f.channels);
  if (f.blockAlign != f.channels * f.bits / 8) throw SoundError("inconsistent WAV block size");
  return f;
}

std::int16_t wavSample(const WavFormat& f, const std::uint8_t* p) {
  // Float widths are negated to keep 32-bit float (-32) apart from 32-bit PCM (32). After
  // readWavFormat() only -64 is left for the default case.
  switch (f.tag == WAVE_FLOAT ? -f.bits : f.bits) {
    case 8:
      // 8-bit WAV is unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
      return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<std::int16_t>(p[0] | (p[1] << 8));
    case 24:
      // Keeps the top 16 bits and drops the lowest byte: 56 34 12 (hex) becomes 0x1234. The 32-bit
      // case drops two.
      return static_cast<std::int16_t>(p[1] | (p[2] << 8));
    case 32:
      return static_cast<std::int16_t>(p[2] | (p[3] << 8));
    case -32: {
      float v;
      // Copied rather than cast, as the sample may lie unaligned in the file bytes.
      std::memcpy(&v, p, sizeof v);
      return fromFloat(std::isfinite(v) ? v : 0.0);
    }
    default: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return fromFloat(std::isfinite(v) ? v : 0.0);
    }
  }
}

SoundData decodeWav(std::span<const std::uint8_t> bytes, double maxDurationMs) {
  std::optional<WavFormat> format;
  // Chunks start after "RIFF", the size and "WAVE", 12 bytes that isWav() has already checked for.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = readLe(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      format = readWavFormat(bytes.subspan(body, available));
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // The format gives the block size and sample width, so it has to come first. The first data
      // chunk ends the walk.
      if (!format) throw SoundError("WAV data before its format chunk");
      // A truncated data chunk keeps its whole frames: writers that stream often leave the size
      // unset or too large.
      const std::size_t frames = available / static_cast<std::size_t>(format->blockAlign);
      // Checked before the samples are allocated, so an overlong sound costs no memory.
      if (frames > maxFrames(format->rate, maxDurationMs)) {
        throw SoundError("WAV sound longer than the limit");
      }
      const std::size_t width = static_cast<std::size_t>(format->bits / 8);
      std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(format->channels));
      for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = wavSample(*format, &bytes[body + i * width]);
      }
      return SoundData(format->rate, format->channels, std::move(samples));
    }
    // Chunks are padded to an even length: a body of 5 bytes takes 6. The declared size is used
    // here, so a chunk said to run past the end also ends the loop.
    at = body + size + (size & 1);
  }
  throw SoundError(format ? "WAV without data" : "WAV without format");
}

// Gives vorbisfile stdio-like access to bytes it does not own. `at` never passes the end, which
// keeps the subtraction in read() from wrapping.
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;

  static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<MemoryReader*>(self);
    if (size == 0) return 0;
    // Hands out whole items only: with 10 bytes left and items of 4, it returns 2 and moves on by
    // 8.
    const std::size_t n = std::min(count, (r->bytes.size() - r->at) / size);
    std::memcpy(out, r->bytes.data() + r->at, n * size);
    r->at += n * size;
    return n;
  }

  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(self);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                  : static_cast<ogg_int64_t>(r->bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid target, as vorbisfile seeks there to measure the stream. A refused
    // seek leaves the position alone.
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
  }

  static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

// Owns the vorbisfile state for one pass over the bytes, which must outlive it. The library keeps
// the address of reader_, so the object cannot be copied. There is no close callback because the
// memory belongs to the caller.
class VorbisFile {
 public:
  explicit VorbisFile(std::span<const std::uint8_t> bytes) : reader_{bytes} {
    const ov_callbacks callbacks{&MemoryReader::read, &MemoryReader::seek, nullptr,
                                 &MemoryReader::tell};
    if (ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks) != 0) {
      throw SoundError("not an Ogg Vorbis stream");
    }
  }
  ~VorbisFile() { ov_clear(&file_); }
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  OggVorbis_File* get() { return &file_; }

 private:
  MemoryReader reader_;
  OggVorbis_File file_{};
};

struct VorbisFormat {
  int rate = 0;
  int channels = 0;
};

VorbisFormat vorbisFormat(VorbisFile& vf) {
  const vorbis_info* info = ov_info(vf.get(), -1);
  if (info == nullptr) throw SoundError("Ogg Vorbis stream without header");
  const VorbisFormat format{static_cast<int>(std::min<long>(info->rate, 0x7fffffff)),
                            info->channels};
  checkFormat(format.rate, format.channels);
  return format;
}

// Decodes from the current position to the end. The limit is counted in samples, not frames: 1000
// ms of 44100 Hz stereo allows 88200.
std::vector<std::int16_t> vorbisSamples(VorbisFile& vf, const VorbisFormat& format,
                                        double maxDurationMs) {
  const std::size_t limit =
      maxFrames(format.rate, maxDurationMs) * static_cast<std::size_t>(format.channels);
  std::vector<std::int16_t> samples;
  char buffer[8192];
  for (;;) {
    int link = 0;
    // Asks for signed 2-byte samples in the host's byte order, so they can be copied straight into
    // int16_t. The result is a byte count, 0 at the end.
    const long got = ov_read(vf.get(), buffer, sizeof buffer, BIG_ENDIAN_HOST, 2, 1, &link);
    if (got == 0) break;
    // A hole is a gap in the data; decoding goes on behind it, so the result can be shorter than
    // the stream's stated length.
    if (got == OV_HOLE) continue;
    if (got < 0) throw SoundError("broken Ogg Vorbis data");
    // A chained stream can switch rate or channels from one link to the next, which a single
    // SoundData cannot express.
    const vorbis_info* now = ov_info(vf.get(), link);
    if (now == nullptr || now->channels != format.channels || now->rate != format.rate) {
      throw SoundError("Ogg Vorbis stream changes its format");
    }
    const std::size_t n = static_cast<std::size_t>(got) / 2;
    if (samples.size() + n > limit) throw SoundError("Ogg Vorbis sound longer than the limit");
    const std::size_t old = samples.size();
    samples.resize(old + n);
    std::memcpy(samples.data() + old, buffer, n * 2);
  }
  return samples;
}

SoundData decodeVorbis(std::span<const std::uint8_t> bytes, double maxDurationMs) {
  VorbisFile vf(bytes);
  const VorbisFormat format = vorbisFormat(vf);
  return SoundData(format.rate, format.channels, vorbisSamples(vf, format, maxDurationMs));
}

// Bytes 4 to 7 hold the RIFF size, which is not compared, as decodeWav() goes by the real byte
// count.
bool isWav(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

bool isVorbis(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

}  // namespace

SoundData SoundDecoder::decode(std::span<const std::uint8_t> bytes, double maxDurationMs) {
  if (isWav(bytes)) return decodeWav(bytes, maxDurationMs);
  if (isVorbis(bytes)) return decodeVorbis(bytes, maxDurationMs);
  throw SoundError("neither WAV nor Ogg Vorbis");
}

// Bytes that are not Ogg are decoded here, so their errors reach the caller at once. For Ogg, both
// callbacks share ownership of the bytes and open their own VorbisFile, so each starts at the
// beginning of the stream.
std::shared_ptr<const SoundData> SoundDecoder::open(
    std::shared_ptr<const std::vector<std::uint8_t>> bytes, double maxDurationMs) {
  if (!bytes) throw SoundError("no sound bytes");
  if (!isVorbis(*bytes)) return std::make_shared<const SoundData>(decode(*bytes, maxDurationMs));
  // A stream whose headers cannot be read, or that is longer than the limit, is silence of no
  // length; data broken past the headers plays as silence from there.
  auto probe = [bytes, maxDurationMs]() -> SoundData::Format {
    try {
      VorbisFile vf(*bytes);
      const VorbisFormat format = vorbisFormat(vf);
      // Link -1 asks for the total over all links of the stream.
      const ogg_int64_t frames = ov_pcm_total(vf.get(), -1);
      if (frames < 0) throw SoundError("Ogg Vorbis stream of unknown length");
      if (static_cast<std::size_t>(frames) > maxFrames(format.rate, maxDurationMs)) {
        throw SoundError("Ogg Vorbis sound longer than the limit");
      }
      return {format.rate, format.channels, static_cast<std::size_t>(frames)};
    } catch (const SoundError&) {
      // The rate and channel count must be positive to pass SoundData's shape check; zero frames
      // make the length 0.
      return {UNREADABLE_RATE, 1, 0};
    }
  };
  auto decodeLater = [bytes, maxDurationMs]() -> std::vector<std::int16_t> {
    try {
      VorbisFile later(*bytes);
      return vorbisSamples(later, vorbisFormat(later), maxDurationMs);
    } catch (const SoundError&) {
      return {};
    }
  };
  return std::make_shared<const SoundData>(probe, decodeLater);
}

}  // namespace runtime::media

/*
 * Makes test audio in memory: a sine tone as interleaved floats, which is then packed as a WAV
 * file or encoded as Ogg Vorbis. The WAV path writes its header and samples byte by byte; the
 * Vorbis path runs the encoder's stages in their required order, from packets to Ogg pages to the
 * output vector.
 */
#include "tests/runtime/media/TestAudio.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace tests::media {
namespace {

// Writes the lowest byte first, as WAV requires: 0x1234 with width 2 becomes 34 12. The width must
// not exceed 4, the size of the value.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Chunk names are exactly four bytes, without the terminating zero.
void putText(std::vector<std::uint8_t>& out, const char* text) {
  out.insert(out.end(), text, text + 4);
}

void appendPages(std::vector<std::uint8_t>& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  // Pageout hands over a page once enough data has gathered, while flush forces out what is left.
  // The page points into the stream's own memory, so it is copied before the next call.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
}

}  // namespace

std::vector<float> tone(double hz, int rate, int channels, int frames, double amplitude) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * std::numbers::pi * hz * i / rate);
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<float>(v));
  }
  return out;
}

std::vector<std::uint8_t> wavBytes(const std::vector<float>& samples, int rate, int channels,
                                   int bits, bool floatSamples) {
  const int width = bits / 8;
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * width);
  std::vector<std::uint8_t> out;
  putText(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36.
  put(out, 36 + dataSize, 4);
  putText(out, "WAVE");
  putText(out, "fmt ");
  put(out, 16, 4);
  // Format tag 3 means IEEE float and 1 means integer PCM.
  put(out, floatSamples ? 3 : 1, 2);
  put(out, static_cast<std::uint32_t>(channels), 2);
  put(out, static_cast<std::uint32_t>(rate), 4);
  put(out, static_cast<std::uint32_t>(rate * channels * width), 4);
  put(out, static_cast<std::uint32_t>(channels * width), 2);
  put(out, static_cast<std::uint32_t>(bits), 2);
  putText(out, "data");
  put(out, dataSize, 4);
  for (float s : samples) {
    if (floatSamples) {
      std::uint32_t raw;
      std::memcpy(&raw, &s, sizeof raw);
      put(out, raw, 4);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
      put(out, static_cast<std::uint32_t>(std::lround(s * 127.0) + 128), 1);
    } else {
      // Full scale is 32767 for 16 bits. Going through a signed integer keeps negative values in
      // two's complement, of which put writes the low bytes.
      const double scale = std::ldexp(1.0, bits - 1) - 1;
      put(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(s * scale))),
          width);
    }
  }
  return out;
}

std::vector<std::uint8_t> vorbisBytes(const std::vector<float>& samples, int rate, int channels) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
    throw std::runtime_error("vorbis encoder refused the format");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codePacket);
  std::vector<std::uint8_t> out;
  // Flushing here makes the audio start on a fresh page, as the Vorbis mapping for Ogg demands.
  appendPages(out, stream, true);

  const int frames = static_cast<int>(samples.size()) / channels;
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) buffer[c][i] = samples[i * channels + c];
  }
  vorbis_analysis_wrote(&dsp, frames);
  // A count of zero marks the end of the stream; without it the last block would not be released
  // or flagged as final.
  vorbis_analysis_wrote(&dsp, 0);
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    // With bitrate management the packet is not taken here but from the flush loop below, hence
    // the null.
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      appendPages(out, stream, false);
    }
  }
  appendPages(out, stream, true);
  ogg_stream_clear(&stream);
  // The block and the encoder state refer to the structures set up before them, so they are
  // cleared in reverse order, with info last.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace tests::media

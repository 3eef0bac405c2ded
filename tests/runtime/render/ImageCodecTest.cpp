/*
 * Checks the image store and its PNG, JPEG and GIF codecs by encoding small generated pictures,
 * decoding them again and comparing pixels, and by feeding the decoder hand-built or damaged
 * bytes. The helpers build headers that claim a chosen size without holding matching pixels, so
 * size limits can be tested with a few dozen bytes. Pixels are 32-bit values with alpha in the top
 * byte. Some comparisons allow a small difference per channel, because premultiplied storage and
 * JPEG both round.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/render/Image.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/JpegEncoder.h"
#include "runtime/render/PngEncoder.h"

namespace runtime::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The checksum that PNG chunks carry, worked out bit by bit. When the low bit of crc is set, 0 - 1
// wraps to all ones and the polynomial is applied; otherwise the mask is zero and the step is a
// plain shift.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// PNG stores its numbers with the high byte first: 13 becomes 00 00 00 0D.
void putBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG signature and a valid IHDR chunk claiming the given size, with no pixel data.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Built apart from the output because the checksum covers the type and the data, but not the
  // length in front of them.
  Bytes chunk = {'I', 'H', 'D', 'R'};
  putBigEndian(chunk, width);
  putBigEndian(chunk, height);
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  // The length counts the data alone: 4 bytes of width, 4 of height and 5 of settings, without the
  // 4 letters of the type.
  putBigEndian(bytes, 13);
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  putBigEndian(bytes, crc32(chunk.data(), chunk.size()));
  return bytes;
}

// A 1 x 1 GIF whose only pixel is red; its logical screen size is patched by gifOfSize().
const Bytes RED_GIF = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0,  0,
                       0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 'D',  1, 0, ';'};

// GIF stores sizes with the low byte first: 60000 is 0xEA60 and goes in as 60 EA. The frame inside
// still says 1 x 1, so only the logical screen grows.
Bytes gifOfSize(std::uint16_t width, std::uint16_t height) {
  Bytes bytes = RED_GIF;
  bytes[6] = width & 0xFF;
  bytes[7] = width >> 8;
  bytes[8] = height & 0xFF;
  bytes[9] = height >> 8;
  return bytes;
}

// Four quadrants of distinct colours, the bottom right one half transparent.
Image quadrants(int size) {
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2, bottom = y >= size / 2;
      image.setPixel32(
          x, y, right ? (bottom ? 0x80FF0000 : 0xFF00FF00) : (bottom ? 0xFF0000FF : 0xFFFFFFFF));
    }
  }
  return image;
}

// Red and green rise with x and y, and blue is random from a fixed seed, so two calls of the same
// size give the same picture. Sides must stay at 64 or less: x = 63 gives 252, while 64 would give
// 256 and spill into the next channel.
Image noise(int width, int height) {
  Image image(width, height);
  std::srand(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel32(x, y,
                       0xFF000000 | static_cast<std::uint32_t>(x * 4) << 16 |
                           static_cast<std::uint32_t>(y * 4) << 8 |
                           static_cast<std::uint32_t>(std::rand() & 0xFF));
    }
  }
  return image;
}

// The largest difference in a single channel, alpha included: 0x80FF8000 and 0x80FE8000 are 1
// apart.
int channelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

TEST(ImageTest, PixelsAreStoredPremultipliedAndReadBackUnpremultiplied) {
  Image image(2, 1);
  image.setPixel32(0, 0, 0x80FF8000);
  // Each colour is scaled by alpha 128 of 255: 255 becomes 128 (0x80), and 128 becomes 64 (0x40).
  // Reading back turns 64 into 127.5, hence the tolerance of 1 in the next check.
  EXPECT_EQ(image.row(0)[0], 0x80804000u);
  EXPECT_LE(channelDistance(image.pixel32(0, 0), 0x80FF8000), 1);
  // A pixel that was not set and one outside the picture both read as fully transparent.
  EXPECT_EQ(image.pixel32(1, 0), 0u);
  EXPECT_EQ(image.pixel32(5, 5), 0u);
  image.setPixel32(-1, 0, 0xFFFFFFFF);  // ignored, not a crash
  EXPECT_THROW(Image(-1, 4), std::invalid_argument);
}

TEST(ImageCodecTest, PngRoundTripKeepsColourAndAlpha) {
  const Image source = quadrants(8);
  const Bytes png = PngEncoder::encode(source);
  ASSERT_EQ(ImageDecoder::sniff(png), ImageDecoder::Format::PNG);
  const Image decoded = ImageDecoder().decode(png);
  ASSERT_EQ(decoded.width(), 8);
  ASSERT_EQ(decoded.height(), 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      EXPECT_LE(channelDistance(decoded.pixel32(x, y), source.pixel32(x, y)), 1);
  }
}

// Screenshots are compared by their decoded pixels: an opaque picture, wider than tall, comes
// back exactly, every row in its place, from a file without an alpha channel.
TEST(ImageCodecTest, PngOfAnOpaquePictureDecodesToTheSamePixels) {
  const Image source = noise(37, 23);
  const Bytes png = PngEncoder::encode(source);
  // Byte 25 is the colour type: 8 bytes of signature, 4 of length, 4 of type, 8 of size and 1 of
  // bit depth come before it.
  ASSERT_GT(png.size(), 25u);
  EXPECT_EQ(png[25], 2) << "colour type RGB";
  const Image decoded = ImageDecoder().decode(png);
  ASSERT_EQ(decoded.width(), 37);
  ASSERT_EQ(decoded.height(), 23);
  for (int y = 0; y < 23; ++y) {
    // Opaque pixels are stored unscaled, so the raw rows must match exactly. ASSERT stops at the
    // first mismatch instead of reporting up to 851 pixels.
    for (int x = 0; x < 37; ++x) ASSERT_EQ(decoded.row(y)[x], source.row(y)[x]) << x << "," << y;
  }
}

TEST(ImageCodecTest, JpegRoundTripIsCloseAndBaseline) {
  Image source(16, 16);
  source.fill(0xFF2060C0);
  const Bytes jpeg = JpegEncoder(100).encode(source);
  ASSERT_EQ(ImageDecoder::sniff(jpeg), ImageDecoder::Format::JPEG);
  const std::string text(jpeg.begin(), jpeg.end());
  // Searching the whole file works because compressed JPEG data follows each 0xFF byte with a zero
  // or a restart marker, so these pairs do not occur there by chance.
  EXPECT_NE(text.find("\xFF\xC0"), std::string::npos) << "baseline frame marker";
  EXPECT_EQ(text.find("\xFF\xC2"), std::string::npos) << "no progressive frame";
  const Image decoded = ImageDecoder().decode(jpeg);
  ASSERT_EQ(decoded.width(), 16);
  EXPECT_LE(channelDistance(decoded.pixel32(8, 8), 0xFF2060C0), 3);
}

TEST(ImageCodecTest, JpegOfTransparentPixelsIsTheirColourOverBlack) {
  Image source(8, 8);
  source.fill(0x80FFFFFF);
  const Image decoded = ImageDecoder().decode(JpegEncoder(100).encode(source));
  // White at alpha 128 over black is 128 in each channel, and JPEG has no alpha, so the result is
  // opaque.
  EXPECT_LE(channelDistance(decoded.pixel32(4, 4), 0xFF808080), 3);
}

TEST(ImageCodecTest, JpegQualityChangesSizeAndIsBounded) {
  // Noise is hard to compress, so the quality setting shows clearly in the size; a flat colour
  // would hardly differ.
  const Image source = noise(64, 64);
  EXPECT_LT(JpegEncoder(10).encode(source).size(), JpegEncoder(95).encode(source).size());
  EXPECT_LT(JpegEncoder(95).encode(source).size(), JpegEncoder(100).encode(source).size());
  EXPECT_NO_THROW(JpegEncoder(1).encode(source));
  // Braces are needed: with parentheses the statement would declare a variable named quality
  // instead of building an encoder.
  for (int quality : {0, 101, -5}) EXPECT_THROW(JpegEncoder{quality}, std::invalid_argument);
  EXPECT_THROW(JpegEncoder().encode(Image()), ImageError);
  EXPECT_THROW(PngEncoder::encode(Image()), ImageError);
}

TEST(ImageCodecTest, GifFirstFrameDecodes) {
  const Image decoded = ImageDecoder().decode(RED_GIF);
  ASSERT_EQ(decoded.width(), 1);
  EXPECT_EQ(decoded.pixel32(0, 0), 0xFFFF0000u);
}

TEST(ImageCodecTest, HugeHeadersFailBeforeAllocating) {
  Bytes hugeJpeg = JpegEncoder(50).encode(noise(8, 8));
  const std::string text(hugeJpeg.begin(), hugeJpeg.end());
  const std::size_t sof = text.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // SOF0: marker, length (2), precision (1), height (2), width (2).
  hugeJpeg[sof + 5] = hugeJpeg[sof + 7] = 0xEA;
  // Together with the line above, this writes 0xEA60, which is 60000, high byte first into both
  // height and width. Offsets count from the marker's 0xFF.
  hugeJpeg[sof + 6] = hugeJpeg[sof + 8] = 0x60;

  struct Case {
    const char* name;
    Bytes bytes;
    int claimed;
  };
  // At four bytes per pixel, 8192 x 8192 would take 256 MiB for a file of 35 bytes.
  const std::vector<Case> cases = {{"png", pngHeader(100000, 100000), 100000},
                                   {"gif", gifOfSize(60000, 60000), 60000},
                                   {"gif of 35 bytes", gifOfSize(8192, 8192), 8192},
                                   {"jpeg", hugeJpeg, 60000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = ImageDecoder::probe(c.bytes);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, c.claimed);
    // The message is checked, not just the type, because these files also lack the pixels they
    // claim and could fail with an ImageError for that reason.
    try {
      ImageDecoder().decode(c.bytes);
      ADD_FAILURE() << "decoded a picture over the limit";
    } catch (const ImageError& error) {
      EXPECT_NE(std::string(error.what()).find("over the limit"), std::string::npos)
          << error.what();
    }
  }
}

TEST(ImageCodecTest, LimitIsASetting) {
  const Bytes png = PngEncoder::encode(quadrants(32));
  // 16 x 64 holds as many pixels as 32 x 32, so these failures show that each side has its own
  // limit. The last check shows that a side equal to the limit passes.
  EXPECT_THROW(ImageDecoder(16, 64).decode(png), ImageError);
  EXPECT_THROW(ImageDecoder(64, 16).decode(png), ImageError);
  EXPECT_EQ(ImageDecoder(32, 32).decode(png).width(), 32);
}

TEST(ImageCodecTest, BrokenBytesFailCleanly) {
  const Bytes png = PngEncoder::encode(noise(32, 32));
  const Bytes jpeg = JpegEncoder(80).encode(noise(32, 32));
  Bytes garbledPng = pngHeader(4, 4);
  // The decoder meets these bytes where the next chunk should start and reads a length of
  // 0xABABABAB, more than PNG allows.
  garbledPng.insert(garbledPng.end(), 64, 0xAB);
  Bytes badCrc = pngHeader(4, 4);
  // Byte 20 belongs to the height, so the stored checksum no longer matches the header.
  badCrc[20] ^= 0xFF;

  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The cuts fall at chosen places: 8 bytes of GIF end between the width and the height, and 19
  // end after the two palette colours, just before the frame.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"unknown", {'h', 'e', 'l', 'l', 'o'}},
      {"png signature only", Bytes(png.begin(), png.begin() + 8)},
      {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"png header without data", pngHeader(4, 4)},
      {"garbled png data", garbledPng},
      {"png header with a bad checksum", badCrc},
      {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
      {"jpeg header cut", Bytes(jpeg.begin(), jpeg.begin() + 20)},
      {"gif header cut", Bytes(RED_GIF.begin(), RED_GIF.begin() + 8)},
      {"gif without image data", Bytes(RED_GIF.begin(), RED_GIF.begin() + 19)},
      {"zero-sized gif", gifOfSize(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A different exception type fails the test too, so callers can rely on catching ImageError
    // for bad input.
    EXPECT_THROW(ImageDecoder().decode(c.bytes), ImageError);
  }
}

}  // namespace
}  // namespace runtime::render

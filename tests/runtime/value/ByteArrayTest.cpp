/*
 * Checks a growable byte buffer by writing values, setting the position back and reading the same
 * bytes as the same or another type. Writes and reads share one position, so a test that reads
 * back what it wrote first calls setPosition. Where the layout matters the raw bytes are compared
 * too, since a round trip alone would also pass if both directions were wrong in the same way.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/value/ByteArray.h"

namespace runtime::value {
namespace {

TEST(ByteArray, WritesBigEndianByDefaultAndReadsBack) {
  ByteArray bytes;
  bytes.writeShort(0x1234);
  bytes.writeUnsignedInt(0xDEADBEEF);
  // In two's complement -2 is FF FF FF FE and the single byte -1 is FF; with the short and the
  // unsigned int that makes 2 + 4 + 4 + 1 = 11 bytes.
  bytes.writeInt(-2);
  bytes.writeByte(-1);
  EXPECT_EQ(bytes.data(), (std::vector<std::uint8_t>{0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF, 0xFF, 0xFF,
                                                     0xFF, 0xFE, 0xFF}));
  EXPECT_EQ(bytes.position(), 11u);
  EXPECT_EQ(bytes.bytesAvailable(), 0u);

  bytes.setPosition(0);
  EXPECT_EQ(bytes.readUnsignedShort(), 0x1234);
  EXPECT_EQ(bytes.readUnsignedInt(), 0xDEADBEEFu);
  EXPECT_EQ(bytes.readInt(), -2);
  EXPECT_EQ(bytes.readByte(), -1);
}

TEST(ByteArray, LittleEndianSwapsMultiByteValues) {
  ByteArray bytes;
  bytes.setEndian(Endian::LITTLE);
  bytes.writeShort(0x1234);
  bytes.writeUnsignedInt(0x01020304);
  EXPECT_EQ(bytes.data(), (std::vector<std::uint8_t>{0x34, 0x12, 0x04, 0x03, 0x02, 0x01}));
  bytes.setPosition(0);
  // Changing the order leaves the stored bytes alone and affects only later calls: 34 12 now reads
  // as 0x3412.
  bytes.setEndian(Endian::BIG);
  EXPECT_EQ(bytes.readUnsignedShort(), 0x3412);
}

TEST(ByteArray, SignedAndUnsignedReadsOfTheSameBytes) {
  ByteArray bytes(std::vector<std::uint8_t>{0xFF, 0xFE, 0x80, 0x00, 0x00, 0x00});
  // 0xFFFE is 65534 unsigned; as a signed short it is 65534 - 65536 = -2.
  EXPECT_EQ(bytes.readShort(), -2);
  bytes.setPosition(0);
  EXPECT_EQ(bytes.readUnsignedShort(), 0xFFFE);
  bytes.setPosition(2);
  EXPECT_EQ(bytes.readInt(), INT32_MIN);
}

TEST(ByteArray, UtfStringsCarryASixteenBitByteCount) {
  ByteArray bytes;
  bytes.writeUTF("芭蕾 ok");
  // The count is in bytes, not characters: two characters of three bytes each, a space and two
  // letters make 9.
  ASSERT_EQ(bytes.length(), 2u + 9u);
  EXPECT_EQ(bytes.data()[0], 0);
  EXPECT_EQ(bytes.data()[1], 9);
  // This form writes no count, so the reader has to pass the length itself.
  bytes.writeUTFBytes("tail");
  bytes.setPosition(0);
  EXPECT_EQ(bytes.readUTF(), "芭蕾 ok");
  EXPECT_EQ(bytes.readUTFBytes(4), "tail");

  ByteArray empty;
  empty.writeUTF("");
  empty.setPosition(0);
  EXPECT_EQ(empty.readUTF(), "");

  // 65535 is the largest count 16 bits hold; one byte more must throw, as the count would wrap to
  // 0.
  EXPECT_THROW(ByteArray().writeUTF(std::string(65536, 'a')), std::length_error);
  ByteArray largest;
  largest.writeUTF(std::string(65535, 'a'));
  largest.setPosition(0);
  EXPECT_EQ(largest.readUTF().size(), 65535u);
}

TEST(ByteArray, ReadingPastTheEndThrowsAndKeepsThePosition) {
  ByteArray bytes(std::vector<std::uint8_t>{0x00, 0x05, 'a', 'b', 'c'});
  // The 16-bit count says 5 but only 3 bytes follow: a partial frame.
  EXPECT_THROW(bytes.readUTF(), std::out_of_range);
  // The count is not left consumed, so a reader can try the whole frame again once more bytes have
  // come.
  EXPECT_EQ(bytes.position(), 0u);
  bytes.setPosition(2);
  EXPECT_THROW(bytes.readUnsignedInt(), std::out_of_range);
  EXPECT_EQ(bytes.position(), 2u);
  EXPECT_THROW(bytes.readBytes(4), std::out_of_range);
  EXPECT_THROW(bytes.readUTFBytes(4), std::out_of_range);
  // A position past the end is allowed; the bytes available are then 0, not a wrapped 5 - 100.
  bytes.setPosition(100);
  EXPECT_EQ(bytes.bytesAvailable(), 0u);
  EXPECT_THROW(bytes.readByte(), std::out_of_range);
  try {
    ByteArray().readUnsignedShort();
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "End of data: reading 2 bytes at position 0 of 0");
  }
}

TEST(ByteArray, RawBytesBetweenArrays) {
  ByteArray source(std::string_view("0123456789"));
  ByteArray target;
  target.writeBytes(source, 2, 3);
  EXPECT_EQ(target.toBytesString(), "234");
  // Without a length the rest of the source from the offset is taken, here "89".
  target.writeBytes(source, 8);
  EXPECT_EQ(target.toBytesString(), "23489");
  EXPECT_THROW(target.writeBytes(source, 11), std::out_of_range);
  EXPECT_THROW(target.writeBytes(source, 8, 3), std::out_of_range);

  source.setPosition(6);
  ByteArray rest;
  source.readBytes(rest);  // all that is available
  EXPECT_EQ(rest.toBytesString(), "6789");
  EXPECT_EQ(source.bytesAvailable(), 0u);

  source.setPosition(0);
  ByteArray placed(std::string_view("ab"));
  source.readBytes(placed, 4, 2);  // beyond its end: the gap is zero-filled
  // The explicit 6 keeps the zero bytes, and the split literal keeps "\0" from joining "01" into
  // one octal escape.
  EXPECT_EQ(placed.toBytesString(), std::string("ab\0\0"
                                                "01",
                                                6));

  // Writing an array into itself appends a copy of what it held.
  ByteArray self(std::string_view("xy"));
  // An array made from bytes starts at position 0, where the write would overwrite "xy" instead of
  // appending.
  self.setPosition(self.length());
  self.writeBytes(self);
  EXPECT_EQ(self.toBytesString(), "xyxy");
}

TEST(ByteArray, PositionLengthAndClear) {
  ByteArray bytes;
  bytes.setPosition(3);
  bytes.writeByte(7);
  EXPECT_EQ(bytes.data(), (std::vector<std::uint8_t>{0, 0, 0, 7}));
  // Cutting the array pulls the position back from 4 to the new end.
  bytes.setLength(2);
  EXPECT_EQ(bytes.position(), 2u);
  bytes.setPosition(0);
  bytes.writeShort(0x0102);  // overwrites in place
  EXPECT_EQ(bytes.length(), 2u);
  bytes.clear();
  EXPECT_EQ(bytes.length(), 0u);
  EXPECT_EQ(bytes.position(), 0u);

  ByteArray given(std::vector<std::uint8_t>{4, 5, 6});
  given.readByte();
  // The whole array is handed over, including the byte already read.
  EXPECT_EQ(given.takeBytes(), (std::vector<std::uint8_t>{4, 5, 6}));
  EXPECT_EQ(given.length(), 0u);
  EXPECT_EQ(given.position(), 0u);
}

}  // namespace
}  // namespace runtime::value

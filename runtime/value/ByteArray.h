#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::value {

enum class Endian { BIG, LITTLE };

// A growable byte buffer with a read/write position. Multi-byte integers are big-endian unless
// the endian is switched. A read past the end throws std::out_of_range and leaves the position
// where it was, so a parser can wait for more bytes and retry.
class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<std::uint8_t> bytes);
  explicit ByteArray(std::string_view bytes);

  Endian endian() const { return endian_; }
  void setEndian(Endian endian) { endian_ = endian; }

  std::size_t position() const { return position_; }
  // May lie past the end; the next write fills the gap with zeros.
  void setPosition(std::size_t position) { position_ = position; }
  std::size_t length() const { return bytes_.size(); }
  // Truncates or zero-extends; the position is kept within the new length.
  void setLength(std::size_t length);
  std::size_t bytesAvailable() const;
  void clear();

  const std::vector<std::uint8_t>& data() const { return bytes_; }
  std::span<const std::uint8_t> view() const { return bytes_; }
  // The whole content as a byte string, independent of the position.
  std::string toBytesString() const;
  // Hands the content over without a copy, leaving the array empty at position 0.
  std::vector<std::uint8_t> takeBytes();

  std::int8_t readByte();
  std::uint8_t readUnsignedByte();
  std::int16_t readShort();
  std::uint16_t readUnsignedShort();
  std::int32_t readInt();
  std::uint32_t readUnsignedInt();
  // A 16-bit byte count, then that many bytes of UTF-8.
  std::string readUTF();
  std::string readUTFBytes(std::size_t count);
  // Appends `count` bytes (all available when 0) to `target`, writing at `offset` in it.
  void readBytes(ByteArray& target, std::size_t offset = 0, std::size_t count = 0);
  std::vector<std::uint8_t> readBytes(std::size_t count);

  void writeByte(int value);
  void writeShort(int value);
  void writeInt(std::int32_t value);
  void writeUnsignedInt(std::uint32_t value);
  // Throws std::length_error when the text is longer than 65535 bytes.
  void writeUTF(std::string_view text);
  void writeUTFBytes(std::string_view text);
  void writeBytes(std::span<const std::uint8_t> bytes);
  // Writes `count` bytes of `source` from `offset` (to its end when 0).
  void writeBytes(const ByteArray& source, std::size_t offset = 0, std::size_t count = 0);

 private:
  void require(std::size_t count) const;
  std::uint64_t readUnsigned(std::size_t size);
  void writeUnsigned(std::uint64_t value, std::size_t size);
  void writeRaw(const std::uint8_t* bytes, std::size_t count);

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  Endian endian_ = Endian::BIG;
};

}  // namespace runtime::value

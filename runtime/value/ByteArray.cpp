/*
 * A growable byte buffer with one cursor, position_, shared by reads and writes. Numbers pass
 * through readUnsigned and writeUnsigned, which apply endian_; text and raw bytes are copied as
 * they are. Reads check the remaining length through require, and one that fails for lack of data
 * leaves the cursor where it was. Writes overwrite from the cursor and grow the array when they
 * run past its end.
 */
#include "runtime/value/ByteArray.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace runtime::value {

ByteArray::ByteArray(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

ByteArray::ByteArray(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

// Growth adds zero bytes and leaves the cursor alone; shrinking pulls it back to the new end, so
// position 10 becomes 4 after setLength(4).
void ByteArray::setLength(std::size_t length) {
  bytes_.resize(length);
  position_ = std::min(position_, length);
}

std::size_t ByteArray::bytesAvailable() const {
  // The test keeps the unsigned subtraction from wrapping to a huge count if the cursor lies past
  // the end.
  return position_ < bytes_.size() ? bytes_.size() - position_ : 0;
}

void ByteArray::clear() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  position_ = 0;
}

std::string ByteArray::toBytesString() const { return std::string(bytes_.begin(), bytes_.end()); }

// Hands over the storage without copying it and leaves an empty array that can be used again.
std::vector<std::uint8_t> ByteArray::takeBytes() {
  position_ = 0;
  return std::exchange(bytes_, {});
}

void ByteArray::require(std::size_t count) const {
  // Compares with what is left instead of adding count to the position, a sum that could overflow.
  if (count > bytesAvailable()) {
    throw std::out_of_range("End of data: reading " + std::to_string(count) +
                            " bytes at position " + std::to_string(position_) + " of " +
                            std::to_string(bytes_.size()));
  }
}

// Takes the most significant byte first in either order. Bytes 01 02 give 0x0102 (258) as BIG and
// 0x0201 (513) otherwise. A size above 8 would shift the top bytes out.
std::uint64_t ByteArray::readUnsigned(std::size_t size) {
  require(size);
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    std::size_t index = endian_ == Endian::BIG ? i : size - 1 - i;
    value = (value << 8) | bytes_[position_ + index];
  }
  position_ += size;
  return value;
}

// The cast restores the sign: 0xFF is read as 255 and returned as -1.
std::int8_t ByteArray::readByte() { return static_cast<std::int8_t>(readUnsigned(1)); }

std::uint8_t ByteArray::readUnsignedByte() { return static_cast<std::uint8_t>(readUnsigned(1)); }

std::int16_t ByteArray::readShort() { return static_cast<std::int16_t>(readUnsigned(2)); }

std::uint16_t ByteArray::readUnsignedShort() { return static_cast<std::uint16_t>(readUnsigned(2)); }

std::int32_t ByteArray::readInt() { return static_cast<std::int32_t>(readUnsigned(4)); }

std::uint32_t ByteArray::readUnsignedInt() { return static_cast<std::uint32_t>(readUnsigned(4)); }

std::string ByteArray::readUTF() {
  std::size_t start = position_;
  std::uint16_t count = readUnsignedShort();
  if (count > bytesAvailable()) {
    position_ = start;
    // Always throws here, and after the rewind its message names the string's start and full size:
    // with 5 bytes left and a prefix of 10, it asks for 12.
    require(std::size_t{2} + count);
  }
  return readUTFBytes(count);
}

// The bytes are not checked to be valid UTF-8, and zero bytes stay in the text.
std::string ByteArray::readUTFBytes(std::size_t count) {
  require(count);
  std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
  position_ += count;
  return text;
}

// A count of 0 means all that is left. The chunk is a separate copy, so the target may be this
// same array; the target's own cursor does not move, and a gap before offset is filled with zeros.
void ByteArray::readBytes(ByteArray& target, std::size_t offset, std::size_t count) {
  std::vector<std::uint8_t> chunk = readBytes(count == 0 ? bytesAvailable() : count);
  if (target.bytes_.size() < offset + chunk.size()) {
    target.bytes_.resize(offset + chunk.size());
  }
  std::copy(chunk.begin(), chunk.end(),
            target.bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Here a count of 0 reads nothing, unlike in the overload above.
std::vector<std::uint8_t> ByteArray::readBytes(std::size_t count) {
  require(count);
  auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
  std::vector<std::uint8_t> result(first, first + static_cast<std::ptrdiff_t>(count));
  position_ += count;
  return result;
}

// Bytes beyond the written range are kept, and a cursor past the end leaves zeros in the gap.
void ByteArray::writeRaw(const std::uint8_t* bytes, std::size_t count) {
  if (bytes_.size() < position_ + count) {
    bytes_.resize(position_ + count);
  }
  std::copy_n(bytes, count, bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += count;
}

// The buffer limits size to 8. For 258 in 2 bytes, the low byte 02 goes to index 1 as BIG, giving
// 01 02, and to index 0 otherwise.
void ByteArray::writeUnsigned(std::uint64_t value, std::size_t size) {
  std::uint8_t buffer[8];
  for (std::size_t i = 0; i < size; ++i) {
    std::size_t index = endian_ == Endian::BIG ? size - 1 - i : i;
    buffer[index] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  writeRaw(buffer, size);
}

// Only the low 8 bits are kept: 300 is stored as 44, and -1 as 0xFF.
void ByteArray::writeByte(int value) { writeUnsigned(static_cast<std::uint8_t>(value), 1); }

void ByteArray::writeShort(int value) { writeUnsigned(static_cast<std::uint16_t>(value), 2); }

void ByteArray::writeInt(std::int32_t value) {
  writeUnsigned(static_cast<std::uint32_t>(value), 4);
}

void ByteArray::writeUnsignedInt(std::uint32_t value) { writeUnsigned(value, 4); }

void ByteArray::writeUTF(std::string_view text) {
  // Checked before the prefix is written, so a refused string changes nothing. The limit of 65535
  // counts bytes, not characters.
  if (text.size() > 0xFFFF) {
    throw std::length_error("UTF string of " + std::to_string(text.size()) +
                            " bytes does not fit a 16-bit length");
  }
  writeUnsigned(text.size(), 2);
  writeUTFBytes(text);
}

void ByteArray::writeUTFBytes(std::string_view text) {
  writeRaw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ByteArray::writeBytes(std::span<const std::uint8_t> bytes) {
  // Copy first: the source may be this array's own storage, which a resize would move.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  writeRaw(copy.data(), copy.size());
}

// A count of 0 means everything from offset on; an offset equal to the length is allowed and then
// writes nothing.
void ByteArray::writeBytes(const ByteArray& source, std::size_t offset, std::size_t count) {
  if (offset > source.length()) {
    throw std::out_of_range("writeBytes: offset " + std::to_string(offset) +
                            " past the source's length " + std::to_string(source.length()));
  }
  std::size_t available = source.length() - offset;
  if (count == 0) {
    count = available;
  }
  // available cannot have wrapped, as offset was checked first, and comparing with it avoids an
  // overflowing offset + count.
  if (count > available) {
    throw std::out_of_range("writeBytes: " + std::to_string(count) + " bytes from offset " +
                            std::to_string(offset) + " past the source's length " +
                            std::to_string(source.length()));
  }
  writeBytes(source.view().subspan(offset, count));
}

}  // namespace runtime::value

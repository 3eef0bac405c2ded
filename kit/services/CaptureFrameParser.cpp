/*
 * Cuts an incoming byte stream into frames with a three-state loop that copes with input split at
 * any point. feed() gathers the opcode and then the length through takeHeader(), fills the body
 * and calls the handler from inside the loop, so one call may deliver several frames or none.
 * Partial progress stays in header_, missing_ and body_ until the next call.
 */
#include "kit/services/CaptureFrameParser.h"

#include <algorithm>

namespace kit::services {

namespace {

// The first byte ends up highest: 00 00 01 02 gives 258. The result holds four bytes at most.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t value = 0;
  for (std::uint8_t byte : bytes) value = (value << 8) | byte;
  return value;
}

}  // namespace

CaptureFrameParser::CaptureFrameParser(FrameHandler handler, std::uint32_t maxBodyLength)
    : handler_(std::move(handler)), maxBodyLength_(maxBodyLength) {}

bool CaptureFrameParser::takeHeader(std::span<const std::uint8_t> bytes, std::size_t& at,
                                    std::size_t size) {
  // With one opcode byte held and five arriving, this takes min(1, 5) = 1 and leaves four for the
  // length field.
  const std::size_t count = std::min(size - header_.size(), bytes.size() - at);
  header_.insert(header_.end(), bytes.begin() + at, bytes.begin() + at + count);
  at += count;
  return header_.size() == size;
}

bool CaptureFrameParser::feed(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (!overflowed_) {
    if (state_ == OPCODE) {
      if (!takeHeader(bytes, at, 2)) break;
      opcode_ = static_cast<std::uint16_t>(bigEndian(header_));
      header_.clear();
      state_ = LENGTH;
    } else if (state_ == LENGTH) {
      if (!takeHeader(bytes, at, 4)) break;
      missing_ = bigEndian(header_);
      header_.clear();
      if (missing_ > maxBodyLength_) {
        overflowed_ = true;
        break;
      }
      body_.clear();
      state_ = BODY;
    } else {
      // A declared length of 0 copies nothing and completes at once, so an empty frame reaches the
      // handler even when the input is used up.
      const std::size_t count = std::min<std::size_t>(missing_, bytes.size() - at);
      body_.writeBytes(bytes.subspan(at, count));
      at += count;
      missing_ -= static_cast<std::uint32_t>(count);
      if (missing_ > 0) break;
      state_ = OPCODE;
      body_.setPosition(0);
      handler_(opcode_, body_);
    }
  }
  return !overflowed_;
}

std::optional<std::string> CaptureFrameParser::leadingString(runtime::value::ByteArray& body) {
  if (body.bytesAvailable() < 2) return std::nullopt;
  const std::size_t start = body.position();
  const std::size_t length = body.readUnsignedShort();
  if (body.bytesAvailable() < length) {
    // Rewinding leaves the body as it was found when the declared count exceeds what is left.
    body.setPosition(start);
    return std::nullopt;
  }
  return body.readUTFBytes(length);
}

std::vector<std::uint8_t> CaptureFrameParser::frame(std::uint16_t opcode,
                                                    std::span<const std::uint8_t> body) {
  runtime::value::ByteArray bytes;
  bytes.writeShort(opcode);
  bytes.writeUnsignedInt(static_cast<std::uint32_t>(body.size()));
  bytes.writeBytes(body);
  return bytes.data();
}

}  // namespace kit::services

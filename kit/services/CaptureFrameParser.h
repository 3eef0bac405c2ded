#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/value/ByteArray.h"

namespace kit::services {

// Reads the frames of the capture link, in both directions: a 2-byte opcode, a 4-byte body
// length and the body, integers big-endian. Bytes may arrive in any pieces; each completed frame
// goes to the handler. A declared body length over the bound stops the parser for good, so a
// hostile peer cannot make it allocate without limit.
class CaptureFrameParser {
 public:
  enum State { OPCODE = 1, LENGTH = 2, BODY = 3 };

  static constexpr std::uint16_t COMMAND = 1;
  static constexpr std::uint16_t PHOTO = 2;
  // A command is a few bytes; a photo frame is bounded by its reader.
  static constexpr std::uint32_t MAX_COMMAND_LENGTH = 64 * 1024;

  // The body is positioned at its start; the parser reuses it for the next frame.
  using FrameHandler = std::function<void(std::uint16_t opcode, runtime::value::ByteArray& body)>;

  explicit CaptureFrameParser(FrameHandler handler,
                              std::uint32_t maxBodyLength = MAX_COMMAND_LENGTH);

  // Takes the bytes that arrived. False, and nothing taken from then on, once a frame has
  // declared a body longer than the bound.
  bool feed(std::span<const std::uint8_t> bytes);

  State state() const { return state_; }
  bool overflowed() const { return overflowed_; }

  // The leading string of a body (2 bytes of byte count, then UTF-8); none when it runs past
  // the body's end. Reads from the body's position.
  static std::optional<std::string> leadingString(runtime::value::ByteArray& body);
  // A whole frame.
  static std::vector<std::uint8_t> frame(std::uint16_t opcode, std::span<const std::uint8_t> body);

 private:
  // Moves up to `size` header bytes from the input; true once the field is complete.
  bool takeHeader(std::span<const std::uint8_t> bytes, std::size_t& at, std::size_t size);

  FrameHandler handler_;
  std::uint32_t maxBodyLength_;
  State state_ = OPCODE;
  std::uint16_t opcode_ = COMMAND;
  std::uint32_t missing_ = 0;
  std::vector<std::uint8_t> header_;
  runtime::value::ByteArray body_;
  bool overflowed_ = false;
};

}  // namespace kit::services

// The capture link's frame reader: any bytes, in any pieces, give frames whose bodies stay
// within the bound, or stop the reader at a declared length over it; reading a body's command
// never fails. Anything else (a crash, a sanitizer report, an exception) is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kit/services/CaptureFrameParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kit::services::CaptureFrameParser;
  if (size == 0) return 0;
  CaptureFrameParser parser([](std::uint16_t, runtime::value::ByteArray& body) {
    if (body.length() > CaptureFrameParser::MAX_COMMAND_LENGTH) std::abort();
    CaptureFrameParser::leadingString(body);
  });
  // The first byte picks the size of the pieces the rest arrives in.
  const std::size_t piece = data[0] % 16 + 1;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  while (!rest.empty()) {
    const std::size_t count = std::min(piece, rest.size());
    const bool open = parser.feed(rest.first(count));
    if (open == parser.overflowed()) std::abort();
    rest = rest.subspan(count);
  }
  return 0;
}

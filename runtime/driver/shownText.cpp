#include "runtime/driver/shownText.h"

namespace runtime::driver {

std::string shownText(std::string_view text) {
  std::size_t kept = text.size();
  if (kept > SHOWN_TEXT_BYTES) {
    kept = SHOWN_TEXT_BYTES;
    // UTF-8 continuation bytes are 10xxxxxx: never cut a character in two.
    while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
  }
  std::string shown;
  for (char c : text.substr(0, kept)) c == '\0' ? shown += "\\0" : shown += c;
  if (kept < text.size()) {
    shown += "... (" + std::to_string(text.size() - kept) + " more bytes)";
  }
  return shown;
}

}  // namespace runtime::driver

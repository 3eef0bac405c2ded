/*
 * Cuts a byte stream into lines and converts each one to well-formed UTF-8. readLine collects raw
 * bytes up to and including a CR or LF, then decode converts the whole line by the chosen
 * character set. Both line reading and the end test work directly on the stream's buffer. A flag
 * remembers whether any bytes have been decoded, since a byte-order mark counts only at the very
 * start.
 */
#include "resources/Reader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "resources/StringUtil.h"

namespace resources {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Has no four-byte form, so cp must be below 0x10000; the caller passes single bytes. 0xE9 becomes
// 0xC3 0xA9.
void appendCodePoint(std::string& out, unsigned int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at i, or 0 (overlong forms, surrogates and code points
// above U+10FFFF are not well formed).
size_t sequenceLength(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to 0, as do stray
  // continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    // A smaller second byte would encode a value below 0x800, which fits in two bytes.
    if (b0 == 0xE0) low = 0xA0;
    // A larger second byte would encode a surrogate.
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    // The lower limit rejects values below 0x10000, the upper one on the next line values above
    // 0x10FFFF.
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

Reader::Charset Reader::charsetNamed(std::string_view name) {
  std::string lower = StringUtil::toLower(name);
  if (lower == "utf-8" || lower == "utf8") return Charset::UTF_8;
  if (lower == "iso-8859-1" || lower == "latin1") return Charset::ISO_8859_1;
  throw std::invalid_argument("unsupported character set: " + std::string(name));
}

Reader::Reader(std::unique_ptr<std::istream> input, std::string_view encoding)
    : input(std::move(input)), charset(charsetNamed(encoding)) {}

Reader::Reader(std::string_view bytes, std::string_view encoding)
    : Reader(std::make_unique<std::istringstream>(std::string(bytes)), encoding) {}

std::unique_ptr<Reader> Reader::open(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;
  // Binary mode keeps the platform from translating line ends, so CR and LF arrive as stored.
  auto stream = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*stream) return nullptr;
  return std::make_unique<Reader>(std::move(stream));
}

bool Reader::hasNextline() {
  // Looks at the next byte without consuming it.
  return input && input->rdbuf() && input->rdbuf()->sgetc() != std::char_traits<char>::eof();
}

std::string Reader::readLine() {
  if (input && input->rdbuf()) {
    std::streambuf* bytes = input->rdbuf();
    for (int c = bytes->sbumpc(); c != std::char_traits<char>::eof(); c = bytes->sbumpc()) {
      buffer += static_cast<char>(c);
      // CR LF therefore gives two lines, the second holding just the LF.
      if (c == CR || c == LF) break;
    }
  }
  std::string line = decode(buffer);
  buffer.clear();
  return line;
}

void Reader::close() {
  if (auto* file = dynamic_cast<std::ifstream*>(input.get())) file->close();
}

std::string Reader::decode(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  if (charset == Charset::UTF_8) {
    // A byte-order mark is not text.
    if (atStart && bytes.starts_with(BYTE_ORDER_MARK)) i = BYTE_ORDER_MARK.size();
    while (i < bytes.size()) {
      size_t length = sequenceLength(bytes, i);
      if (length == 0) {
        // One replacement per bad byte: 0xE2 0x82 before an LF gives two replacements, and the LF
        // is kept.
        out += REPLACEMENT;
        ++i;
      } else {
        out.append(bytes, i, length);
        i += length;
      }
    }
  } else {
    for (char c : bytes) appendCodePoint(out, static_cast<unsigned char>(c));
  }
  // An empty read does not use up the start; after the first bytes, a byte-order mark is kept as
  // text.
  if (!bytes.empty()) atStart = false;
  return out;
}

}  // namespace resources

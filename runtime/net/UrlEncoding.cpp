/*
 * Works byte by byte on percent escapes. Components are encoded strictly, with everything outside
 * the unreserved set escaped, while whole URLs keep their delimiters and existing escapes.
 */
#include "runtime/net/UrlEncoding.h"

#include <stdexcept>

namespace runtime::net {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The delimiters of a URL's syntax; they keep their meaning on the wire.
bool isDelimiter(unsigned char c) {
  constexpr std::string_view DELIMITERS = ":/?#[]@!$&'()*+,;=";
  return DELIMITERS.find(static_cast<char>(c)) != std::string_view::npos;
}

// Accepts both cases; -1 marks a character that is no hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes an unsigned byte so that the shift stays within the table: 0xE9 splits into 14 and 9 and
// gives "%E9".
void appendEscape(std::string& out, unsigned char c) {
  out += '%';
  out += HEX[c >> 4];
  out += HEX[c & 0x0F];
}

}  // namespace

// Multi-byte UTF-8 characters become one escape per byte, so the bytes C3 A9 turn into "%C3%A9".
std::string UrlEncoding::encodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      appendEscape(out, c);
    }
  }
  return out;
}

std::string UrlEncoding::decodeComponent(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusAsSpace) {
      out += ' ';
    } else if (c == '%') {
      // The bounds test makes a cut-off escape such as a final "%4" count as broken without
      // reading past the end. For "%2F" the digits 2 and 15 give 47, a slash.
      const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) {
        throw std::invalid_argument("broken percent escape in \"" + std::string(text) + "\"");
      }
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Never throws: a percent sign that starts no valid escape is itself escaped. "a b%20c%zz" becomes
// "a%20b%20c%25zz", and normalising that again changes nothing.
std::string UrlEncoding::normaliseUrl(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c == '%') {
      const bool escape =
          i + 2 < url.size() && hexValue(url[i + 1]) >= 0 && hexValue(url[i + 2]) >= 0;
      if (escape) {
        // Copied whole, since escaping the percent sign again would turn "%20" into "%2520".
        out += url.substr(i, 3);
        i += 2;
      } else {
        appendEscape(out, c);
      }
    } else if (isUnreserved(c) || isDelimiter(c)) {
      out += static_cast<char>(c);
    } else {
      appendEscape(out, c);
    }
  }
  return out;
}

}  // namespace runtime::net

/*
 * Provides text helpers that work on bytes and know only ASCII letters, digits and blanks, so
 * results do not depend on the locale and other UTF-8 bytes pass through unchanged. Number reading
 * is strict: the text is trimmed and its whole form checked before any conversion, so trailing
 * characters make it fail instead of being ignored.
 */
#include "resources/StringUtil.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/value/parseInteger.h"

namespace resources {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Sign, digits with an optional fraction (at least one digit in all), optional exponent.
bool isDecimal(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  // Anything left over, as in "12px", makes the text no number.
  return i == text.size();
}

}  // namespace

bool StringUtil::isWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string StringUtil::trim(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isWhitespace(text[first])) ++first;
  while (last > first && isWhitespace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// With the arguments a and b, "{1}-{0}" gives "b-a". A placeholder without a matching argument,
// such as "{2}" here, stays as written, and inserted text is not searched for placeholders again.
std::string StringUtil::substitute(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      size_t end = i + 1;
      while (end < pattern.size() && isDigit(pattern[end])) ++end;
      if (end > i + 1 && end < pattern.size() && pattern[end] == '}') {
        const auto index =
            runtime::value::parseInteger<std::size_t>(pattern.substr(i + 1, end - i - 1));
        if (index && *index < args.size()) {
          out += args[*index];
          i = end + 1;
          continue;
        }
      }
    }
    // Copies just one character, so in "{{0}" the first brace is kept and the placeholder after it
    // is still found.
    out += pattern[i++];
  }
  return out;
}

std::string StringUtil::shortened(std::string_view text, std::size_t maxBytes) {
  constexpr std::string_view GAP = "...";
  if (text.size() <= maxBytes) return std::string(text);
  // UTF-8 continuation bytes have the form 10xxxxxx; a cut in front of one would split a
  // character.
  const auto continuation = [&](std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  // For 20 bytes and a limit of 10, room is 7, head 4 and tail 17, which gives 4 + 3 + 3 = 10
  // bytes. Moving the cuts to character borders only shortens the result. With a limit of 3 or
  // less, just the gap remains.
  const std::size_t room = maxBytes > GAP.size() ? maxBytes - GAP.size() : 0;
  std::size_t head = room - room / 2;
  std::size_t tail = text.size() - room / 2;
  while (head > 0 && continuation(head)) --head;
  while (continuation(tail)) ++tail;
  return std::string(text.substr(0, head)) + std::string(GAP) + std::string(text.substr(tail));
}

std::string StringUtil::toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string StringUtil::toUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string StringUtil::numberToText(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (number == 0) return "0";  // also for -0
  std::array<char, 32> buffer{};
  // Writes the shortest text that reads back as the same double, in fixed or scientific form,
  // whichever is shorter: 100000 becomes "1e+05". The longest such text fits the 32 bytes.
  auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  return std::string(buffer.data(), ptr);
}

// On false, number keeps its old value. Blank text counts as 0 and succeeds.
bool StringUtil::readNumber(std::string_view text, double& number) {
  std::string trimmed = trim(text);
  if (trimmed.empty()) {
    number = 0;
    return true;
  }
  if (trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X')) {
    double value = 0;
    for (size_t i = 2; i < trimmed.size(); ++i) {
      char c = trimmed[i];
      if (!isHexDigit(c)) return false;
      // Setting bit 0x20 turns a capital into its small letter, so "0x1F" gives 1 * 16 + 15 = 31.
      // Summing in a double rounds very long numbers instead of wrapping around.
      int digit = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * 16 + digit;
    }
    number = value;
    return true;
  }
  // This check also keeps out words such as "inf" and "nan", which from_chars would accept.
  if (!isDecimal(trimmed)) return false;
  // from_chars takes no leading '+'; out-of-range values still parse to infinity or zero.
  std::string_view digits = trimmed;
  if (digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars leaves value untouched here and does not tell too large from too small; strtod
  // does, giving infinity for "1e999". It needs a terminated string, hence the temporary.
  if (ec == std::errc::result_out_of_range) {
    value = std::strtod(std::string(digits).c_str(), nullptr);
  } else if (ec != std::errc()) {
    return false;
  }
  number = value;
  return true;
}

}  // namespace resources

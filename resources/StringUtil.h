#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// Text helpers shared by the text formats, the settings and the kit.
class StringUtil {
 public:
  StringUtil() = delete;

  // Blank, tab, CR, LF, vertical tab and form feed.
  static bool isWhitespace(char c);
  static std::string trim(std::string_view text);

  // Replaces every "{n}" by the n-th argument; a placeholder without an argument stays as it is.
  static std::string substitute(std::string_view pattern, const std::vector<std::string>& args);

  // ASCII case folding: the texts folded here are language codes, keys and header names.
  static std::string toLower(std::string_view text);
  // A text of at most maxBytes for messages: a longer one keeps its start and end with "..."
  // between, cut between UTF-8 characters.
  static std::string shortened(std::string_view text, std::size_t maxBytes);
  static std::string toUpper(std::string_view text);

  // Shortest text that reads back as the same number: 1 gives "1", 2.5 gives "2.5".
  static std::string numberToText(double number);

  // The number a text reads as, by the rule of table cells: white space around it is ignored, an
  // empty text is 0, otherwise a decimal number (sign, fraction, exponent) or hexadecimal after
  // "0x". Anything else gives no number.
  static bool readNumber(std::string_view text, double& number);
};

}  // namespace resources

#pragma once

#include <string>
#include <string_view>

namespace runtime::net {

// Percent-encoding of URLs and form fields.
class UrlEncoding {
 public:
  // Every byte except the unreserved letters, digits and "-._~" as %XX.
  static std::string encodeComponent(std::string_view text);
  // %XX escapes, and "+" as a space when plusAsSpace; throws std::invalid_argument on a broken
  // escape.
  static std::string decodeComponent(std::string_view text, bool plusAsSpace);
  // A URL as written by people (spaces, non-ASCII letters, stray "%") in the form that may go on
  // the wire: bytes a URL cannot hold are encoded, delimiters and valid escapes stay as they are.
  static std::string normaliseUrl(std::string_view url);
};

}  // namespace runtime::net

#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace runtime::value {

// The whole text as a decimal integer: digits after an optional '-' and nothing else, no
// spaces, no '+'. None for any other text and for a number out of the type's range.
template <std::integral Int = int>
std::optional<Int> parseInteger(std::string_view text) {
  Int value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace runtime::value

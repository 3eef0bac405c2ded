#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace runtime::driver {

// The longest piece of a script's text that a message quotes whole.
inline constexpr std::size_t SHOWN_TEXT_BYTES = 80;

// A piece of a script's text as a message quotes it: NUL bytes as "\0", and anything longer than
// SHOWN_TEXT_BYTES cut there (at a character's start) with the number of bytes left out, so that
// a message stays readable whatever the script holds.
std::string shownText(std::string_view text);

}  // namespace runtime::driver

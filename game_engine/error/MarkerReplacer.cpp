/*
 * Walks the marker matches from left to right, copying the text between them and putting a value
 * in place of each.
 */
#include "game_engine/error/MarkerReplacer.h"

namespace game_engine::error {

MarkerReplacer::MarkerReplacer(std::string_view marker) : marker_(std::string(marker)) {}

std::string MarkerReplacer::replace(std::string_view text,
                                    const std::vector<runtime::value::Value>& values) const {
  std::string result;
  // Start of the text not yet copied.
  auto rest = text.begin();
  std::size_t next = 0;
  using Iterator = std::regex_iterator<std::string_view::const_iterator>;
  // Stops when the values run out: "% of %" with the single value 3 gives "3 of %". Surplus values
  // are ignored.
  for (Iterator match(text.begin(), text.end(), marker_), end; match != end && next < values.size();
       ++match) {
    const auto start = text.begin() + match->position();
    result.append(rest, start);
    // Appended as it is: a value holding "$1" is not a back-reference.
    result += values[next++].toText();
    rest = start + match->length();
  }
  result.append(rest, text.end());
  return result;
}

}  // namespace game_engine::error

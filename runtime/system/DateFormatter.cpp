/*
 * Turns an instant into text by splitting it into local calendar fields and walking the pattern
 * one run of equal characters at a time.
 */
#include "runtime/system/DateFormatter.h"

namespace runtime::system {

namespace {

// Pads on the left and never cuts: 7 at width 2 gives "07", 12 at width 1 stays "12".
std::string padded(int value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) {
    digits.insert(0, width - digits.size(), '0');
  }
  return digits;
}

}  // namespace

DateFormatter::DateFormatter(std::string pattern) : pattern_(std::move(pattern)) {}

std::string DateFormatter::format(std::time_t instant) const {
  std::tm local{};
  localtime_r(&instant, &local);
  std::string text;
  for (std::size_t i = 0; i < pattern_.size();) {
    char letter = pattern_[i];
    std::size_t run = pattern_.find_first_not_of(letter, i);
    // In "yyyy-MM" the run at 0 ends at 4, so its width is 4; the last run has no different
    // character after it and ends with the pattern.
    std::size_t width = (run == std::string::npos ? pattern_.size() : run) - i;
    switch (letter) {
      case 'y':
        // tm_year counts from 1900 and tm_mon from 0, hence the additions.
        text += width == 2 ? padded((local.tm_year + 1900) % 100, 2)
                           : padded(local.tm_year + 1900, width);
        break;
      case 'M':
        text += padded(local.tm_mon + 1, width);
        break;
      case 'd':
        text += padded(local.tm_mday, width);
        break;
      case 'H':
        text += padded(local.tm_hour, width);
        break;
      case 'm':
        text += padded(local.tm_min, width);
        break;
      case 's':
        text += padded(local.tm_sec, width);
        break;
      default:
        text.append(width, letter);
    }
    i += width;
  }
  return text;
}

std::string DateFormatter::format(std::chrono::system_clock::time_point instant) const {
  return format(std::chrono::system_clock::to_time_t(instant));
}

}  // namespace runtime::system

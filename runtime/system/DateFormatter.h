#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace runtime::system {

// Formats instants in local time by a pattern of runs of y (year), M (month), d (day), H (hour),
// m (minute), s (second); a run is zero-padded to its length ("yyyy-MM-dd" gives "2026-03-07";
// "yy" gives the last two digits of the year). Every other character stands as it is.
class DateFormatter {
 public:
  explicit DateFormatter(std::string pattern = "yyyy-MM-dd");

  const std::string& pattern() const { return pattern_; }
  std::string format(std::time_t instant) const;
  std::string format(std::chrono::system_clock::time_point instant) const;

 private:
  std::string pattern_;
};

}  // namespace runtime::system

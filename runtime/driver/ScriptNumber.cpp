/*
 * Parses a number token with std::from_chars, adding strictness about what surrounds it.
 */
#include "runtime/driver/ScriptNumber.h"

#include <charconv>
#include <cmath>

namespace runtime::driver {

bool parseScriptNumber(std::string_view text, double& value) {
  // from_chars does not accept a leading plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.starts_with('+')) return false;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The end check refuses "12px"; isfinite refuses "inf" and "nan", which from_chars reads.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

}  // namespace runtime::driver

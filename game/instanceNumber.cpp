/*
 * Steps back over the trailing digits and parses what follows: for "facc3" the index stops at 4,
 * so "facc" is compared and "3" parsed.
 */
#include "game/instanceNumber.h"

#include "runtime/value/parseInteger.h"

namespace game {

std::optional<int> instanceNumber(std::string_view name, std::string_view prefix) {
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == name.size()) return std::nullopt;
  if (!prefix.empty() && name.substr(0, digits) != prefix) return std::nullopt;
  return runtime::value::parseInteger(name.substr(digits));
}

}  // namespace game

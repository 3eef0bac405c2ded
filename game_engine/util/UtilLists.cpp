/*
 * Builds number sequences and answers questions about the size of values, giving defined results
 * for empty or missing input.
 */
#include "game_engine/util/Util.h"

// The toolbox's lists and maps.
namespace game_engine::util {

std::vector<std::int64_t> Util::getRangeInt(std::int64_t a, std::int64_t b) {
  std::vector<std::int64_t> range;
  for (std::int64_t i = a; i <= b; ++i) {
    range.push_back(i);
    // Leaving before the increment keeps i from overflowing when b is the largest 64-bit integer.
    if (i == b) break;
  }
  return range;
}

std::optional<std::vector<double>> Util::getEquidistantValues(double a, double b, std::size_t n) {
  if (a > b) return std::nullopt;
  std::vector<double> values;
  if (n == 0) return values;
  if (n == 1) return std::vector<double>{a};
  // From 0 to 10 with n = 5 this gives 0, 2.5, 5 and 7.5; b itself is appended afterwards, so
  // rounding can't shift the end.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    values.push_back(a + static_cast<double>(k) * (b - a) / static_cast<double>(n - 1));
  }
  values.push_back(b);
  return values;
}

bool Util::isEmpty(const Value& value) {
  if (value.isText()) return value.asText().empty();
  if (value.isList()) return value.asList()->empty();
  // None, and everything without a length.
  return true;
}

std::int64_t Util::getObjectColLength(const Value& value) {
  if (value.isNone()) return -1;
  if (value.isList()) return static_cast<std::int64_t>(value.asList()->size());
  if (value.isMap()) return static_cast<std::int64_t>(value.asMap()->size());
  return 0;
}

void Util::mergeObjects(Value::Map& target, const Value::Map& source) {
  // On a key held by both maps the source's value wins.
  for (const auto& [key, value] : source) target.insert_or_assign(key, value);
}

bool Util::dictionaryIsEmpty(const Value::Map& map) { return map.empty(); }

}  // namespace game_engine::util

/*
 * Converts a dynamic value to text, number, integer or truth by switching on type(). That is the
 * variant's index, so the Type enumerators must keep the order of the variant's alternatives.
 * toInteger goes through toNumber, which hands texts to parseNumber, while toText hands numbers to
 * numberText and recurses into list items. The constructors for lists, maps, functions and objects
 * turn null into none, so the conversions dereference those pointers without a check.
 */
#include "runtime/value/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace runtime::value {

namespace {

std::string numberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Also gives negative zero the text "0", and keeps zero out of the scientific branch below.
  if (v == 0) return "0";
  char buffer[64];
  const double magnitude = std::fabs(v);
  // 1e20 is written out in full, while 1e21 becomes "1e+21". Without a precision, to_chars writes
  // the fewest digits that read back as the same number.
  const bool fixed = magnitude >= 1e-6 && magnitude < 1e21;
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v,
                              fixed ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  if (!fixed) {
    // "1e-07" -> "1e-7": the exponent without padding zeros.
    auto e = text.find('e');
    // Skips the 'e' and the exponent's sign, which to_chars always writes in scientific form.
    auto digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  }
  return text;
}

double parseNumber(const std::string& text) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (begin < end && isSpace(*begin)) ++begin;
  while (end > begin && isSpace(end[-1])) --end;
  if (begin == end) return 0;
  std::string trimmed(begin, end);
  // The prefix is skipped and the rest read as hexadecimal: "0x1F" is 31, while "0x1G" stops at
  // the G and gives NaN.
  if (trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X')) {
    char* stop = nullptr;
    auto n = std::strtoull(trimmed.c_str() + 2, &stop, 16);
    return *stop ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(n);
  }
  double v = 0;
  const char* first = trimmed.c_str();
  // from_chars accepts a leading '-' but not a '+'.
  if (*first == '+') ++first;
  auto result = std::from_chars(first, trimmed.c_str() + trimmed.size(), v);
  // The whole text must be consumed: "12px" stops at the p and ends as NaN.
  if (result.ec != std::errc() || result.ptr != trimmed.c_str() + trimmed.size()) {
    if (trimmed == "Infinity" || trimmed == "+Infinity")
      return std::numeric_limits<double>::infinity();
    if (trimmed == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
  }
  return v;
}

}  // namespace

Value::Value(std::shared_ptr<List> v) : data_(std::move(v)) {
  if (!std::get<std::shared_ptr<List>>(data_)) data_ = std::monostate{};
}

Value::Value(std::shared_ptr<Map> v) : data_(std::move(v)) {
  if (!std::get<std::shared_ptr<Map>>(data_)) data_ = std::monostate{};
}

Value::Value(Function f) {
  // An empty std::function becomes none, since calling it would throw std::bad_function_call.
  if (f) data_ = std::make_shared<const Function>(std::move(f));
}

// The unused int keeps this private constructor apart from the public template, which accepts the
// same pointer type and delegates here.
Value::Value(std::shared_ptr<Object> v, int) {
  if (v) data_ = std::move(v);
}

Value Value::list(List items) { return Value(std::make_shared<List>(std::move(items))); }

Value Value::map(Map entries) { return Value(std::make_shared<Map>(std::move(entries))); }

bool Value::truthy() const {
  switch (type()) {
    case Type::NONE:
      return false;
    case Type::BOOLEAN:
      return asBoolean();
    case Type::NUMBER:
      // NaN differs from 0, so it needs its own test to count as false.
      return asNumber() != 0 && !std::isnan(asNumber());
    case Type::INTEGER:
      return asInteger() != 0;
    case Type::TEXT:
      return !asText().empty();
    // Lists and maps are true even when empty.
    default:
      return true;
  }
}

std::string Value::toText() const {
  switch (type()) {
    case Type::NONE:
      return "null";
    case Type::BOOLEAN:
      return asBoolean() ? "true" : "false";
    case Type::NUMBER:
      return numberText(asNumber());
    case Type::INTEGER:
      return std::to_string(asInteger());
    case Type::TEXT:
      return asText();
    case Type::LIST: {
      std::string text;
      bool first = true;
      for (const auto& item : *asList()) {
        if (!first) text += ',';
        first = false;
        // A none item adds no text but keeps its comma, and nested lists flatten: 1, a list of 2
        // and 3, then none gives "1,2,3,".
        if (!item.isNone()) text += item.toText();
      }
      return text;
    }
    case Type::MAP:
      return "[object Object]";
    case Type::FUNCTION:
      return "function Function() {}";
    case Type::OBJECT:
      return asObject()->toText();
  }
  return {};
}

double Value::toNumber() const {
  switch (type()) {
    case Type::NONE:
      return 0;
    case Type::BOOLEAN:
      return asBoolean() ? 1 : 0;
    case Type::NUMBER:
      return asNumber();
    case Type::INTEGER:
      return static_cast<double>(asInteger());
    case Type::TEXT:
      return parseNumber(asText());
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

std::int64_t Value::toInteger() const {
  // Returned directly because a double cannot hold every 64-bit integer: 9007199254740993 would
  // come back as 9007199254740992.
  if (isInteger()) return asInteger();
  double v = toNumber();
  if (!std::isfinite(v)) return 0;
  // This is 2 to the power 63, one more than the largest int64. Casting a double outside the range
  // is undefined, so such values are clamped first; 1e300 gives the maximum.
  constexpr double LIMIT = 9.2233720368547748e18;
  if (v >= LIMIT) return std::numeric_limits<std::int64_t>::max();
  if (v <= -LIMIT) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

Value Value::call(const std::vector<Value>& arguments) const {
  return (*std::get<std::shared_ptr<const Function>>(data_))(arguments);
}

bool Value::operator==(const Value& other) const {
  if (isNumeric() && other.isNumeric()) {
    // Two integers compare exactly; a mixed pair compares as doubles, so 1 equals 1.0.
    if (isInteger() && other.isInteger()) return asInteger() == other.asInteger();
    return toNumber() == other.toNumber();
  }
  // The variant compares the held type first, so the text "1" never equals the integer 1. Shared
  // pointers compare by address, which gives identity.
  return data_ == other.data_;
}

}  // namespace runtime::value

/*
 * Keeps form fields as an ordered list of decoded pairs, searched linearly, and converts between
 * that list and encoded text. Escapes exist only in the text form, so lookups compare plain names.
 */
#include "runtime/net/URLVariables.h"

#include <algorithm>

#include "runtime/net/UrlEncoding.h"

namespace runtime::net {

URLVariables::URLVariables(std::string_view encoded) { decode(encoded); }

// The first match keeps its place and takes the new value, and later duplicates go: a=1, b=2, a=3
// with a set to 9 becomes a=9, b=2.
void URLVariables::set(std::string_view name, std::string value) {
  const auto first = std::find_if(fields_.begin(), fields_.end(),
                                  [name](const auto& field) { return field.first == name; });
  if (first == fields_.end()) {
    fields_.emplace_back(std::string(name), std::move(value));
    return;
  }
  first->second = std::move(value);
  fields_.erase(std::remove_if(std::next(first), fields_.end(),
                               [name](const auto& field) { return field.first == name; }),
                fields_.end());
}

std::optional<std::string> URLVariables::get(std::string_view name) const {
  for (const auto& [fieldName, value] : fields_) {
    if (fieldName == name) return value;
  }
  return std::nullopt;
}

bool URLVariables::has(std::string_view name) const { return get(name).has_value(); }

void URLVariables::remove(std::string_view name) {
  std::erase_if(fields_, [name](const auto& field) { return field.first == name; });
}

// Appends to the existing fields without replacing them. "a=1&&b=x=y&c" yields a as "1", b as
// "x=y" and c as empty: empty pairs are skipped and only the first equals sign splits.
void URLVariables::decode(std::string_view encoded) {
  // Collected apart, so an escape that throws halfway leaves fields_ untouched.
  std::vector<std::pair<std::string, std::string>> decoded;
  while (!encoded.empty()) {
    const auto amp = encoded.find('&');
    const std::string_view pair = encoded.substr(0, amp);
    encoded = amp == std::string_view::npos ? std::string_view() : encoded.substr(amp + 1);
    if (pair.empty()) continue;
    const auto equals = pair.find('=');
    const std::string_view name = pair.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    decoded.emplace_back(UrlEncoding::decodeComponent(name, true),
                         UrlEncoding::decodeComponent(value, true));
  }
  fields_.insert(fields_.end(), std::make_move_iterator(decoded.begin()),
                 std::make_move_iterator(decoded.end()));
}

// A space becomes %20 and a literal plus %2B, so decode() gives back the same fields.
std::string URLVariables::toString() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out += '&';
    out += UrlEncoding::encodeComponent(name);
    out += '=';
    out += UrlEncoding::encodeComponent(value);
  }
  return out;
}

}  // namespace runtime::net

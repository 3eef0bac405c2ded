#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime::net {

// Named text fields in the URL-encoded form of queries and form posts. Fields keep the order
// they were first set in; a decoded field that repeats keeps every value.
class URLVariables {
 public:
  URLVariables() = default;
  // Decodes "a=1&b=x%20y"; throws std::invalid_argument on a broken escape.
  explicit URLVariables(std::string_view encoded);

  // Replaces every value of the name with this one.
  void set(std::string_view name, std::string value);
  // The first value of the name.
  std::optional<std::string> get(std::string_view name) const;
  bool has(std::string_view name) const;
  void remove(std::string_view name);
  bool empty() const { return fields_.empty(); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

  // Adds the fields of an encoded text ("+" is a space); throws std::invalid_argument on a
  // broken escape, adding nothing.
  void decode(std::string_view encoded);
  // Names and values percent-encoded, joined by "=" and "&".
  std::string toString() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace runtime::net

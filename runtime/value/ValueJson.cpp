/*
 * Walks a tree of values or JSON recursively and builds a separate copy in the other form, so the
 * result shares no list or map with its source. toJson starts convert with an empty path and depth
 * 0, and convert extends both on the way down. fromJson does the reverse and does not count depth.
 */
#include "runtime/value/ValueJson.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "runtime/value/Json.h"

namespace runtime::value {

namespace {

// The path in where serves the error messages: a function under "name" in the third item of
// "items" is reported as "items[2].name".
nlohmann::json convert(const value::Value& value, const std::string& where, int depth) {
  using Type = value::Value::Type;
  switch (value.type()) {
    case Type::NONE:
      return nullptr;
    case Type::BOOLEAN:
      return value.asBoolean();
    case Type::NUMBER:
      return std::isfinite(value.asNumber()) ? nlohmann::json(value.asNumber()) : nullptr;
    case Type::INTEGER:
      return value.asInteger();
    case Type::TEXT:
      return value.asText();
    case Type::LIST:
    case Type::MAP:
      break;
    case Type::FUNCTION:
    case Type::OBJECT:
      throw std::invalid_argument("\"" + where +
                                  "\" holds a function or object, which cannot be stored");
  }
  // Scalars have returned by now, so only containers count: depths 0 to 63 allow 64 nested levels,
  // the same bound Json::parse applies by default.
  if (depth >= Json::DEFAULT_MAX_DEPTH) {
    throw std::invalid_argument("\"" + where + "\" is nested deeper than " +
                                std::to_string(Json::DEFAULT_MAX_DEPTH) + " levels");
  }
  if (value.isList()) {
    nlohmann::json list = nlohmann::json::array();
    const value::Value::List& items = *value.asList();
    for (std::size_t i = 0; i < items.size(); ++i) {
      list.push_back(convert(items[i], where + "[" + std::to_string(i) + "]", depth + 1));
    }
    return list;
  }
  nlohmann::json map = nlohmann::json::object();
  for (const auto& [key, item] : *value.asMap()) {
    // A key at the root stands alone, so that paths do not begin with a dot.
    map[key] = convert(item, where.empty() ? key : where + "." + key, depth + 1);
  }
  return map;
}

}  // namespace

nlohmann::json ValueJson::toJson(const value::Value& value) { return convert(value, "", 0); }

value::Value ValueJson::fromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return json.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      std::uint64_t number = json.get<std::uint64_t>();
      // The parser stores non-negative integers as unsigned, so a plain 5 arrives here and becomes
      // an integer. Above INT64_MAX the value becomes a double, which may round its low digits.
      if (number <= static_cast<std::uint64_t>(INT64_MAX)) {
        return static_cast<std::int64_t>(number);
      }
      return static_cast<double>(number);
    }
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      value::Value::List items;
      items.reserve(json.size());
      for (const nlohmann::json& item : json) {
        items.push_back(fromJson(item));
      }
      return value::Value::list(std::move(items));
    }
    case nlohmann::json::value_t::object: {
      value::Value::Map entries;
      for (const auto& [key, item] : json.items()) {
        entries.emplace(key, fromJson(item));
      }
      return value::Value::map(std::move(entries));
    }
    // JSON null becomes none.
    default:
      return {};
  }
}

}  // namespace runtime::value

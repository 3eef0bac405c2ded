#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/value/Object.h"

namespace runtime::value {

// The dynamic value of the runtime: none, boolean, number, integer, text, list,
// map, function or object reference. Scalars are copied; lists, maps, functions
// and objects have reference semantics (copies share the same container).
class Value {
 public:
  enum class Type { NONE, BOOLEAN, NUMBER, INTEGER, TEXT, LIST, MAP, FUNCTION, OBJECT };

  using List = std::vector<Value>;
  using Map = std::map<std::string, Value>;
  using Function = std::function<Value(const std::vector<Value>&)>;

  Value() = default;
  Value(std::nullptr_t) {}
  // Exactly bool: pointers and captureless lambdas must not turn into booleans.
  template <std::same_as<bool> T>
  Value(T v) : data_(v) {}
  template <std::floating_point T>
  Value(T v) : data_(static_cast<double>(v)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T v) : data_(static_cast<std::int64_t>(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(std::shared_ptr<List> v);
  Value(std::shared_ptr<Map> v);
  Value(Function f);
  template <class T>
  requires std::derived_from<T, Object> Value(std::shared_ptr<T> v)
      : Value(std::static_pointer_cast<Object>(std::move(v)), 0) {}

  static Value list(List items = {});
  static Value map(Map entries = {});

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isNone() const { return type() == Type::NONE; }
  bool isBoolean() const { return type() == Type::BOOLEAN; }
  bool isNumber() const { return type() == Type::NUMBER; }
  bool isInteger() const { return type() == Type::INTEGER; }
  // A number or an integer.
  bool isNumeric() const { return isNumber() || isInteger(); }
  bool isText() const { return type() == Type::TEXT; }
  bool isList() const { return type() == Type::LIST; }
  bool isMap() const { return type() == Type::MAP; }
  bool isFunction() const { return type() == Type::FUNCTION; }
  bool isObject() const { return type() == Type::OBJECT; }

  // False for none, false, zero, NaN and the empty text; true otherwise.
  bool truthy() const;
  // Numbers as "1", "2.5", "1e+21", "NaN"; booleans "true"/"false"; none "null";
  // lists as their items joined by ",".
  std::string toText() const;
  // Texts are parsed (blank is 0, malformed is NaN); none and false are 0.
  double toNumber() const;
  // toNumber() truncated towards zero; NaN and infinities give 0.
  std::int64_t toInteger() const;

  // Accessors; each throws std::bad_variant_access when the value has another type.
  bool asBoolean() const { return std::get<bool>(data_); }
  double asNumber() const { return std::get<double>(data_); }
  std::int64_t asInteger() const { return std::get<std::int64_t>(data_); }
  const std::string& asText() const { return std::get<std::string>(data_); }
  const std::shared_ptr<List>& asList() const { return std::get<std::shared_ptr<List>>(data_); }
  const std::shared_ptr<Map>& asMap() const { return std::get<std::shared_ptr<Map>>(data_); }
  const std::shared_ptr<Object>& asObject() const {
    return std::get<std::shared_ptr<Object>>(data_);
  }
  // The referenced object as T, or null when it is none, another type or another class.
  template <class T>
  std::shared_ptr<T> as() const {
    auto* object = std::get_if<std::shared_ptr<Object>>(&data_);
    return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
  }

  // Calls a function value; throws std::bad_variant_access for other types.
  Value call(const std::vector<Value>& arguments = {}) const;

  // Scalars compare by value (an integer equals the same number), texts by
  // content, lists, maps, functions and objects by identity.
  bool operator==(const Value& other) const;

 private:
  Value(std::shared_ptr<Object> v, int);

  std::variant<std::monostate, bool, double, std::int64_t, std::string, std::shared_ptr<List>,
               std::shared_ptr<Map>, std::shared_ptr<const Function>, std::shared_ptr<Object>>
      data_;
};

}  // namespace runtime::value
